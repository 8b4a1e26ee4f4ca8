# Empty compiler generated dependencies file for controls_scrolllabel_test.
# This may be replaced when dependencies are built.
