# Empty dependencies file for plugin_decode_bench.
# This may be replaced when dependencies are built.
