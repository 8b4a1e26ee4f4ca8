# Empty compiler generated dependencies file for control_test_support.
# This may be replaced when dependencies are built.
