file(REMOVE_RECURSE
  "../../bin/engine_wave_test"
  "../../bin/engine_wave_test.pdb"
  "CMakeFiles/engine_wave_test.dir/WaveOutTest.cpp.o"
  "CMakeFiles/engine_wave_test.dir/WaveOutTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_wave_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
