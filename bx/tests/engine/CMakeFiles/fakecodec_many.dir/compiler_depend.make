# Empty compiler generated dependencies file for fakecodec_many.
# This may be replaced when dependencies are built.
