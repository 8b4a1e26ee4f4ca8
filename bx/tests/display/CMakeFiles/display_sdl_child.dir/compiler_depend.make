# Empty compiler generated dependencies file for display_sdl_child.
# This may be replaced when dependencies are built.
