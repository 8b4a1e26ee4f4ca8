# Empty compiler generated dependencies file for engine_stress_test.
# This may be replaced when dependencies are built.
