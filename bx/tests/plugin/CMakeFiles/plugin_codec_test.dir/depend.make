# Empty dependencies file for plugin_codec_test.
# This may be replaced when dependencies are built.
