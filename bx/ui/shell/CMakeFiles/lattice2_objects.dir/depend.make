# Empty dependencies file for lattice2_objects.
# This may be replaced when dependencies are built.
