file(REMOVE_RECURSE
  "../lib/libplayer_engine.a"
  "../lib/libplayer_engine.pdb"
  "CMakeFiles/player_engine.dir/engine/CodecList.cpp.o"
  "CMakeFiles/player_engine.dir/engine/CodecList.cpp.o.d"
  "CMakeFiles/player_engine.dir/engine/Decoder.cpp.o"
  "CMakeFiles/player_engine.dir/engine/Decoder.cpp.o.d"
  "CMakeFiles/player_engine.dir/engine/PlaybackEngine.cpp.o"
  "CMakeFiles/player_engine.dir/engine/PlaybackEngine.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/player_engine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
