# Empty dependencies file for fakecodec_fails.
# This may be replaced when dependencies are built.
