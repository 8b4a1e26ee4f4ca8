# Empty dependencies file for fakecodec.
# This may be replaced when dependencies are built.
