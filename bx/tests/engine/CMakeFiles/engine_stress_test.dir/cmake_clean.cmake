file(REMOVE_RECURSE
  "../../bin/engine_stress_test"
  "../../bin/engine_stress_test.pdb"
  "CMakeFiles/engine_stress_test.dir/EngineStressTest.cpp.o"
  "CMakeFiles/engine_stress_test.dir/EngineStressTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_stress_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
