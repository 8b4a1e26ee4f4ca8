# Empty compiler generated dependencies file for ui_xml.
# This may be replaced when dependencies are built.
