file(REMOVE_RECURSE
  "../../bin/engine_bench"
  "../../bin/engine_bench.pdb"
  "CMakeFiles/engine_bench.dir/EngineBench.cpp.o"
  "CMakeFiles/engine_bench.dir/EngineBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
