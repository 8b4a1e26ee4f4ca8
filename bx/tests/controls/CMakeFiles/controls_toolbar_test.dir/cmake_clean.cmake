file(REMOVE_RECURSE
  "../../bin/controls_toolbar_test"
  "../../bin/controls_toolbar_test.pdb"
  "CMakeFiles/controls_toolbar_test.dir/ToolbarTest.cpp.o"
  "CMakeFiles/controls_toolbar_test.dir/ToolbarTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_toolbar_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
