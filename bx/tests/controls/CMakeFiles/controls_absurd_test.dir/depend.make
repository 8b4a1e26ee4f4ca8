# Empty dependencies file for controls_absurd_test.
# This may be replaced when dependencies are built.
