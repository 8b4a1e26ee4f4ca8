# Empty compiler generated dependencies file for avplug.
# This may be replaced when dependencies are built.
