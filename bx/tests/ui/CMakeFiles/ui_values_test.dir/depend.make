# Empty dependencies file for ui_values_test.
# This may be replaced when dependencies are built.
