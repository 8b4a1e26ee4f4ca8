file(REMOVE_RECURSE
  "../../bin/platform_bench"
  "../../bin/platform_bench.pdb"
  "CMakeFiles/platform_bench.dir/PlatformBench.cpp.o"
  "CMakeFiles/platform_bench.dir/PlatformBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
