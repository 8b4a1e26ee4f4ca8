file(REMOVE_RECURSE
  "../../bin/controls_spectrum_test"
  "../../bin/controls_spectrum_test.pdb"
  "CMakeFiles/controls_spectrum_test.dir/SpectrumTest.cpp.o"
  "CMakeFiles/controls_spectrum_test.dir/SpectrumTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_spectrum_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
