# Empty compiler generated dependencies file for platform_bench.
# This may be replaced when dependencies are built.
