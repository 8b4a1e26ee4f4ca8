file(REMOVE_RECURSE
  "../../bin/ui_startup_bench"
  "../../bin/ui_startup_bench.pdb"
  "CMakeFiles/ui_startup_bench.dir/BenchSkin.cpp.o"
  "CMakeFiles/ui_startup_bench.dir/BenchSkin.cpp.o.d"
  "CMakeFiles/ui_startup_bench.dir/StartupBench.cpp.o"
  "CMakeFiles/ui_startup_bench.dir/StartupBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_startup_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
