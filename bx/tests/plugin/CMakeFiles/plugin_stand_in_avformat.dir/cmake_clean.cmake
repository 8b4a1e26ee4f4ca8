file(REMOVE_RECURSE
  "CMakeFiles/plugin_stand_in_avformat.dir/StandInLibrary.cpp.o"
  "CMakeFiles/plugin_stand_in_avformat.dir/StandInLibrary.cpp.o.d"
  "stand-in/libavformat.pdb"
  "stand-in/libavformat.so.59"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plugin_stand_in_avformat.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
