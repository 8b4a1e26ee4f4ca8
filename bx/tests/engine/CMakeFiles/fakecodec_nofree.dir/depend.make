# Empty dependencies file for fakecodec_nofree.
# This may be replaced when dependencies are built.
