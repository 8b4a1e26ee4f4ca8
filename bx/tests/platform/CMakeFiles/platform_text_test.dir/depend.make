# Empty dependencies file for platform_text_test.
# This may be replaced when dependencies are built.
