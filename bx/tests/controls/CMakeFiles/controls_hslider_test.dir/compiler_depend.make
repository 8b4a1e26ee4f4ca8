# Empty compiler generated dependencies file for controls_hslider_test.
# This may be replaced when dependencies are built.
