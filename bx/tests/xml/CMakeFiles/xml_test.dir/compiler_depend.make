# Empty compiler generated dependencies file for xml_test.
# This may be replaced when dependencies are built.
