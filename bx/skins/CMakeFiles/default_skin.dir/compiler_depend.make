# Empty custom commands generated dependencies file for default_skin.
# This may be replaced when dependencies are built.
