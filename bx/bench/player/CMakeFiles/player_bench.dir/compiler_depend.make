# Empty compiler generated dependencies file for player_bench.
# This may be replaced when dependencies are built.
