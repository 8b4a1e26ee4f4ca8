# Empty compiler generated dependencies file for player_e2e_test.
# This may be replaced when dependencies are built.
