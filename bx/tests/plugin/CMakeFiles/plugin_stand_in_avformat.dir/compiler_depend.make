# Empty compiler generated dependencies file for plugin_stand_in_avformat.
# This may be replaced when dependencies are built.
