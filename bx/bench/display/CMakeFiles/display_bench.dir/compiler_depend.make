# Empty compiler generated dependencies file for display_bench.
# This may be replaced when dependencies are built.
