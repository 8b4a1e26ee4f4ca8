file(REMOVE_RECURSE
  "../../bin/player_parts_test"
  "../../bin/player_parts_test.pdb"
  "CMakeFiles/player_parts_test.dir/PlayerPartsTest.cpp.o"
  "CMakeFiles/player_parts_test.dir/PlayerPartsTest.cpp.o.d"
  "CMakeFiles/player_parts_test.dir/__/__/player/SpectrumWindow.cpp.o"
  "CMakeFiles/player_parts_test.dir/__/__/player/SpectrumWindow.cpp.o.d"
  "CMakeFiles/player_parts_test.dir/__/__/player/TimeText.cpp.o"
  "CMakeFiles/player_parts_test.dir/__/__/player/TimeText.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/player_parts_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
