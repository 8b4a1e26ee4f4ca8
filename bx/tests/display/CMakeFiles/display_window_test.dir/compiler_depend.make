# Empty compiler generated dependencies file for display_window_test.
# This may be replaced when dependencies are built.
