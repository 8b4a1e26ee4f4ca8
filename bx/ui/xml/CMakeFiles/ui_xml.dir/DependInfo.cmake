
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/ui/xml/ElementIndex.cpp" "ui/xml/CMakeFiles/ui_xml.dir/ElementIndex.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/ElementIndex.cpp.o.d"
  "/work/main/ui/xml/XmlCharsets.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlCharsets.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlCharsets.cpp.o.d"
  "/work/main/ui/xml/XmlDocument.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlDocument.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlDocument.cpp.o.d"
  "/work/main/ui/xml/XmlEntities.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlEntities.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlEntities.cpp.o.d"
  "/work/main/ui/xml/XmlParser.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlParser.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlParser.cpp.o.d"
  "/work/main/ui/xml/XmlReport.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlReport.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlReport.cpp.o.d"
  "/work/main/ui/xml/XmlScanner.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlScanner.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlScanner.cpp.o.d"
  "/work/main/ui/xml/XmlTagText.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlTagText.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlTagText.cpp.o.d"
  "/work/main/ui/xml/XmlTextFile.cpp" "ui/xml/CMakeFiles/ui_xml.dir/XmlTextFile.cpp.o" "gcc" "ui/xml/CMakeFiles/ui_xml.dir/XmlTextFile.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
