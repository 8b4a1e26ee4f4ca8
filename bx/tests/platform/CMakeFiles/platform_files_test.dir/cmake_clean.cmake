file(REMOVE_RECURSE
  "../../bin/platform_files_test"
  "../../bin/platform_files_test.pdb"
  "CMakeFiles/platform_files_test.dir/DynLibTest.cpp.o"
  "CMakeFiles/platform_files_test.dir/DynLibTest.cpp.o.d"
  "CMakeFiles/platform_files_test.dir/FilesTest.cpp.o"
  "CMakeFiles/platform_files_test.dir/FilesTest.cpp.o.d"
  "CMakeFiles/platform_files_test.dir/PowerTest.cpp.o"
  "CMakeFiles/platform_files_test.dir/PowerTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_files_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
