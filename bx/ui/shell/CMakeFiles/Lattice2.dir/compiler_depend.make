# Empty compiler generated dependencies file for Lattice2.
# This may be replaced when dependencies are built.
