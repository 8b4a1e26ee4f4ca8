file(REMOVE_RECURSE
  "../../bin/platform_text_test"
  "../../bin/platform_text_test.pdb"
  "CMakeFiles/platform_text_test.dir/ChildProcess.cpp.o"
  "CMakeFiles/platform_text_test.dir/ChildProcess.cpp.o.d"
  "CMakeFiles/platform_text_test.dir/PathsTest.cpp.o"
  "CMakeFiles/platform_text_test.dir/PathsTest.cpp.o.d"
  "CMakeFiles/platform_text_test.dir/TextTest.cpp.o"
  "CMakeFiles/platform_text_test.dir/TextTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_text_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
