# Empty custom commands generated dependencies file for regenerate_skin.
# This may be replaced when dependencies are built.
