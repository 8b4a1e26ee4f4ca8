file(REMOVE_RECURSE
  "../../bin/engine_realtime_test"
  "../../bin/engine_realtime_test.pdb"
  "CMakeFiles/engine_realtime_test.dir/EngineRealtimeTest.cpp.o"
  "CMakeFiles/engine_realtime_test.dir/EngineRealtimeTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_realtime_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
