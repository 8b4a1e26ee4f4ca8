file(REMOVE_RECURSE
  "../../bin/controls_hslider_test"
  "../../bin/controls_hslider_test.pdb"
  "CMakeFiles/controls_hslider_test.dir/HSliderTest.cpp.o"
  "CMakeFiles/controls_hslider_test.dir/HSliderTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_hslider_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
