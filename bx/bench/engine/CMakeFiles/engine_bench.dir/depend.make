# Empty dependencies file for engine_bench.
# This may be replaced when dependencies are built.
