file(REMOVE_RECURSE
  "../../bin/controls_tree_test"
  "../../bin/controls_tree_test.pdb"
  "CMakeFiles/controls_tree_test.dir/TreeTest.cpp.o"
  "CMakeFiles/controls_tree_test.dir/TreeTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_tree_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
