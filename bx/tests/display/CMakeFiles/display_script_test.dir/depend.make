# Empty dependencies file for display_script_test.
# This may be replaced when dependencies are built.
