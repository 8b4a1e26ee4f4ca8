# Empty compiler generated dependencies file for plugin_thread_test.
# This may be replaced when dependencies are built.
