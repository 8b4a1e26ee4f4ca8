file(REMOVE_RECURSE
  "../../lib/libui_xml.a"
  "../../lib/libui_xml.pdb"
  "CMakeFiles/ui_xml.dir/ElementIndex.cpp.o"
  "CMakeFiles/ui_xml.dir/ElementIndex.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlCharsets.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlCharsets.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlDocument.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlDocument.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlEntities.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlEntities.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlParser.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlParser.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlReport.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlReport.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlScanner.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlScanner.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlTagText.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlTagText.cpp.o.d"
  "CMakeFiles/ui_xml.dir/XmlTextFile.cpp.o"
  "CMakeFiles/ui_xml.dir/XmlTextFile.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_xml.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
