# Empty dependencies file for Cadenza2.
# This may be replaced when dependencies are built.
