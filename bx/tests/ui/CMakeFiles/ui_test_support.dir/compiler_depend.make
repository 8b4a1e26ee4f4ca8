# Empty compiler generated dependencies file for ui_test_support.
# This may be replaced when dependencies are built.
