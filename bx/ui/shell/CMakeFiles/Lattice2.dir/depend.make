# Empty dependencies file for Lattice2.
# This may be replaced when dependencies are built.
