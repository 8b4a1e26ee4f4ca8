# Empty compiler generated dependencies file for display_allocation_test.
# This may be replaced when dependencies are built.
