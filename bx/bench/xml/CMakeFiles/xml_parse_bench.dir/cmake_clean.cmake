file(REMOVE_RECURSE
  "../../bin/xml_parse_bench"
  "../../bin/xml_parse_bench.pdb"
  "CMakeFiles/xml_parse_bench.dir/XmlParseBench.cpp.o"
  "CMakeFiles/xml_parse_bench.dir/XmlParseBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/xml_parse_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
