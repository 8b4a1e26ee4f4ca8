# Empty compiler generated dependencies file for ui_shell_test.
# This may be replaced when dependencies are built.
