file(REMOVE_RECURSE
  "../../bin/engine_wave_tool"
  "../../bin/engine_wave_tool.pdb"
  "CMakeFiles/engine_wave_tool.dir/WavePlayTool.cpp.o"
  "CMakeFiles/engine_wave_tool.dir/WavePlayTool.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_wave_tool.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
