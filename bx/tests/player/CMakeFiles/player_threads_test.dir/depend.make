# Empty dependencies file for player_threads_test.
# This may be replaced when dependencies are built.
