# Empty compiler generated dependencies file for lattice2_host.
# This may be replaced when dependencies are built.
