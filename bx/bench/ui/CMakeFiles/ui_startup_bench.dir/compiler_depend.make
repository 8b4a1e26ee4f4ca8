# Empty compiler generated dependencies file for ui_startup_bench.
# This may be replaced when dependencies are built.
