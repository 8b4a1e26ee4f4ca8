# Empty compiler generated dependencies file for engine_fixtures.
# This may be replaced when dependencies are built.
