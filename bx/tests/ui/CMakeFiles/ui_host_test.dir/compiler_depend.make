# Empty compiler generated dependencies file for ui_host_test.
# This may be replaced when dependencies are built.
