# Empty dependencies file for controls_bench.
# This may be replaced when dependencies are built.
