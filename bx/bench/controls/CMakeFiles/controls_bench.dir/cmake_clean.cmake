file(REMOVE_RECURSE
  "../../bin/controls_bench"
  "../../bin/controls_bench.pdb"
  "CMakeFiles/controls_bench.dir/ControlsBench.cpp.o"
  "CMakeFiles/controls_bench.dir/ControlsBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
