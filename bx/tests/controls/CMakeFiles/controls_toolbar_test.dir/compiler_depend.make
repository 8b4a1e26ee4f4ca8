# Empty compiler generated dependencies file for controls_toolbar_test.
# This may be replaced when dependencies are built.
