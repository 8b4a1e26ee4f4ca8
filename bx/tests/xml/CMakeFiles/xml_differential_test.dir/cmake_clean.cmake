file(REMOVE_RECURSE
  "../../bin/xml_differential_test"
  "../../bin/xml_differential_test.pdb"
  "CMakeFiles/xml_differential_test.dir/XmlDifferentialTest.cpp.o"
  "CMakeFiles/xml_differential_test.dir/XmlDifferentialTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/xml_differential_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
