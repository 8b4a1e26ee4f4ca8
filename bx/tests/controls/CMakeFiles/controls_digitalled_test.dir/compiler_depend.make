# Empty compiler generated dependencies file for controls_digitalled_test.
# This may be replaced when dependencies are built.
