# Empty compiler generated dependencies file for controls_scene_test.
# This may be replaced when dependencies are built.
