# Empty dependencies file for controls_tree_test.
# This may be replaced when dependencies are built.
