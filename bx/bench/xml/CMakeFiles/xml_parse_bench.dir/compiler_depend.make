# Empty compiler generated dependencies file for xml_parse_bench.
# This may be replaced when dependencies are built.
