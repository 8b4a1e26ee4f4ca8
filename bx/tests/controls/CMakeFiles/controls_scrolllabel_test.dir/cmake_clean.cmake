file(REMOVE_RECURSE
  "../../bin/controls_scrolllabel_test"
  "../../bin/controls_scrolllabel_test.pdb"
  "CMakeFiles/controls_scrolllabel_test.dir/ScrollLabelTest.cpp.o"
  "CMakeFiles/controls_scrolllabel_test.dir/ScrollLabelTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_scrolllabel_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
