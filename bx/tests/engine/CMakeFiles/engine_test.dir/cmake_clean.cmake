file(REMOVE_RECURSE
  "../../bin/engine_test"
  "../../bin/engine_test.pdb"
  "CMakeFiles/engine_test.dir/EngineTest.cpp.o"
  "CMakeFiles/engine_test.dir/EngineTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
