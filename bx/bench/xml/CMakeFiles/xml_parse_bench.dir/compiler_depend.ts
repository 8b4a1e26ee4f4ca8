# CMAKE generated file: DO NOT EDIT!
# Timestamp file for compiler generated dependencies management for xml_parse_bench.
