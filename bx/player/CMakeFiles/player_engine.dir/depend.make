# Empty dependencies file for player_engine.
# This may be replaced when dependencies are built.
