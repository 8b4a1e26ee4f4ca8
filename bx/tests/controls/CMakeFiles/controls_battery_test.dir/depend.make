# Empty dependencies file for controls_battery_test.
# This may be replaced when dependencies are built.
