file(REMOVE_RECURSE
  "../../bin/player_e2e_test"
  "../../bin/player_e2e_test.pdb"
  "CMakeFiles/player_e2e_test.dir/PlayModeTest.cpp.o"
  "CMakeFiles/player_e2e_test.dir/PlayModeTest.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/PlaybackTest.cpp.o"
  "CMakeFiles/player_e2e_test.dir/PlaybackTest.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/PlayerFixture.cpp.o"
  "CMakeFiles/player_e2e_test.dir/PlayerFixture.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/PlayerHarness.cpp.o"
  "CMakeFiles/player_e2e_test.dir/PlayerHarness.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/RobustnessTest.cpp.o"
  "CMakeFiles/player_e2e_test.dir/RobustnessTest.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/SkinPictures.cpp.o"
  "CMakeFiles/player_e2e_test.dir/SkinPictures.cpp.o.d"
  "CMakeFiles/player_e2e_test.dir/StartUpTest.cpp.o"
  "CMakeFiles/player_e2e_test.dir/StartUpTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/player_e2e_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
