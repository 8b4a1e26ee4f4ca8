# Empty compiler generated dependencies file for controls_list_test.
# This may be replaced when dependencies are built.
