# Empty compiler generated dependencies file for player_parts_test.
# This may be replaced when dependencies are built.
