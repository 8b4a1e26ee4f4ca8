# Empty dependencies file for fakecodec_mp3.
# This may be replaced when dependencies are built.
