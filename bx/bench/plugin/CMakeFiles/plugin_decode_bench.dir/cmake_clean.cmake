file(REMOVE_RECURSE
  "../../bin/plugin_decode_bench"
  "../../bin/plugin_decode_bench.pdb"
  "CMakeFiles/plugin_decode_bench.dir/DecodeBench.cpp.o"
  "CMakeFiles/plugin_decode_bench.dir/DecodeBench.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plugin_decode_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
