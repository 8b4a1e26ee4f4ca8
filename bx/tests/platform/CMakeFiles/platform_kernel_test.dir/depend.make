# Empty dependencies file for platform_kernel_test.
# This may be replaced when dependencies are built.
