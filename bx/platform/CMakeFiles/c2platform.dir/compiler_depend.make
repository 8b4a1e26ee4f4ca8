# Empty compiler generated dependencies file for c2platform.
# This may be replaced when dependencies are built.
