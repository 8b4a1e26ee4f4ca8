file(REMOVE_RECURSE
  "../../bin/controls_list_test"
  "../../bin/controls_list_test.pdb"
  "CMakeFiles/controls_list_test.dir/ListTest.cpp.o"
  "CMakeFiles/controls_list_test.dir/ListTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_list_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
