# Empty compiler generated dependencies file for engine_realtime_test.
# This may be replaced when dependencies are built.
