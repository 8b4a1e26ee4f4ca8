# Empty dependencies file for ui_frame_bench.
# This may be replaced when dependencies are built.
