# Empty dependencies file for engine_wave_tool.
# This may be replaced when dependencies are built.
