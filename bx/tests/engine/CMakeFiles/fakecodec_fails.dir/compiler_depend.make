# Empty compiler generated dependencies file for fakecodec_fails.
# This may be replaced when dependencies are built.
