# Empty compiler generated dependencies file for display_sdl_test.
# This may be replaced when dependencies are built.
