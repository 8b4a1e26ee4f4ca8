# Empty dependencies file for platform_files_test.
# This may be replaced when dependencies are built.
