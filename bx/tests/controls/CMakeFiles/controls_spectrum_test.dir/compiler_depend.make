# Empty compiler generated dependencies file for controls_spectrum_test.
# This may be replaced when dependencies are built.
