file(REMOVE_RECURSE
  "../../bin/xml_test"
  "../../bin/xml_test.pdb"
  "CMakeFiles/xml_test.dir/XmlNavigationTest.cpp.o"
  "CMakeFiles/xml_test.dir/XmlNavigationTest.cpp.o.d"
  "CMakeFiles/xml_test.dir/XmlParserTest.cpp.o"
  "CMakeFiles/xml_test.dir/XmlParserTest.cpp.o.d"
  "CMakeFiles/xml_test.dir/XmlTablesTest.cpp.o"
  "CMakeFiles/xml_test.dir/XmlTablesTest.cpp.o.d"
  "CMakeFiles/xml_test.dir/XmlTestSupport.cpp.o"
  "CMakeFiles/xml_test.dir/XmlTestSupport.cpp.o.d"
  "CMakeFiles/xml_test.dir/XmlTextFileTest.cpp.o"
  "CMakeFiles/xml_test.dir/XmlTextFileTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/xml_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
