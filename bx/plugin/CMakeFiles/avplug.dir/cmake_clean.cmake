file(REMOVE_RECURSE
  "../bin/libavplug.pdb"
  "../bin/libavplug.so"
  "CMakeFiles/avplug.dir/AvLibraries.cpp.o"
  "CMakeFiles/avplug.dir/AvLibraries.cpp.o.d"
  "CMakeFiles/avplug.dir/CAvCodec.cpp.o"
  "CMakeFiles/avplug.dir/CAvCodec.cpp.o.d"
  "CMakeFiles/avplug.dir/Exports.cpp.o"
  "CMakeFiles/avplug.dir/Exports.cpp.o.d"
  "CMakeFiles/avplug.dir/FFTContext.cpp.o"
  "CMakeFiles/avplug.dir/FFTContext.cpp.o.d"
  "CMakeFiles/avplug.dir/PluginModule.cpp.o"
  "CMakeFiles/avplug.dir/PluginModule.cpp.o.d"
  "CMakeFiles/avplug.dir/TagText.cpp.o"
  "CMakeFiles/avplug.dir/TagText.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/avplug.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
