file(REMOVE_RECURSE
  "../../bin/ui_frame_bench"
  "../../bin/ui_frame_bench.pdb"
  "CMakeFiles/ui_frame_bench.dir/BenchSkin.cpp.o"
  "CMakeFiles/ui_frame_bench.dir/BenchSkin.cpp.o.d"
  "CMakeFiles/ui_frame_bench.dir/FrameBench.cpp.o"
  "CMakeFiles/ui_frame_bench.dir/FrameBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_frame_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
