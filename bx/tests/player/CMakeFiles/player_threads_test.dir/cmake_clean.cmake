file(REMOVE_RECURSE
  "../../bin/player_threads_test"
  "../../bin/player_threads_test.pdb"
  "CMakeFiles/player_threads_test.dir/PlayerFixture.cpp.o"
  "CMakeFiles/player_threads_test.dir/PlayerFixture.cpp.o.d"
  "CMakeFiles/player_threads_test.dir/PlayerHarness.cpp.o"
  "CMakeFiles/player_threads_test.dir/PlayerHarness.cpp.o.d"
  "CMakeFiles/player_threads_test.dir/SkinPictures.cpp.o"
  "CMakeFiles/player_threads_test.dir/SkinPictures.cpp.o.d"
  "CMakeFiles/player_threads_test.dir/ThreadsTest.cpp.o"
  "CMakeFiles/player_threads_test.dir/ThreadsTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/player_threads_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
