# Empty compiler generated dependencies file for display_surface_test.
# This may be replaced when dependencies are built.
