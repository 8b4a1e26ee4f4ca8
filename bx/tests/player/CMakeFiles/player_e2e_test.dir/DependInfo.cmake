
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/player/PlayModeTest.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/PlayModeTest.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/PlayModeTest.cpp.o.d"
  "/work/main/tests/player/PlaybackTest.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/PlaybackTest.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/PlaybackTest.cpp.o.d"
  "/work/main/tests/player/PlayerFixture.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/PlayerFixture.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/PlayerFixture.cpp.o.d"
  "/work/main/tests/player/PlayerHarness.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/PlayerHarness.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/PlayerHarness.cpp.o.d"
  "/work/main/tests/player/RobustnessTest.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/RobustnessTest.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/RobustnessTest.cpp.o.d"
  "/work/main/tests/player/SkinPictures.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/SkinPictures.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/SkinPictures.cpp.o.d"
  "/work/main/tests/player/StartUpTest.cpp" "tests/player/CMakeFiles/player_e2e_test.dir/StartUpTest.cpp.o" "gcc" "tests/player/CMakeFiles/player_e2e_test.dir/StartUpTest.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
