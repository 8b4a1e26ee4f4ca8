file(REMOVE_RECURSE
  "../../bin/display_bench"
  "../../bin/display_bench.pdb"
  "CMakeFiles/display_bench.dir/DisplayBench.cpp.o"
  "CMakeFiles/display_bench.dir/DisplayBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
