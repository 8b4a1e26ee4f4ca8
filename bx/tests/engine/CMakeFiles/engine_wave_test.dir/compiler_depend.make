# Empty compiler generated dependencies file for engine_wave_test.
# This may be replaced when dependencies are built.
