file(REMOVE_RECURSE
  "../../bin/controls_digitalled_test"
  "../../bin/controls_digitalled_test.pdb"
  "CMakeFiles/controls_digitalled_test.dir/DigitalLedTest.cpp.o"
  "CMakeFiles/controls_digitalled_test.dir/DigitalLedTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_digitalled_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
