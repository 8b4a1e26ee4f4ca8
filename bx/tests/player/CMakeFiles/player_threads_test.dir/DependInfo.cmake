
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/player/PlayerFixture.cpp" "tests/player/CMakeFiles/player_threads_test.dir/PlayerFixture.cpp.o" "gcc" "tests/player/CMakeFiles/player_threads_test.dir/PlayerFixture.cpp.o.d"
  "/work/main/tests/player/PlayerHarness.cpp" "tests/player/CMakeFiles/player_threads_test.dir/PlayerHarness.cpp.o" "gcc" "tests/player/CMakeFiles/player_threads_test.dir/PlayerHarness.cpp.o.d"
  "/work/main/tests/player/SkinPictures.cpp" "tests/player/CMakeFiles/player_threads_test.dir/SkinPictures.cpp.o" "gcc" "tests/player/CMakeFiles/player_threads_test.dir/SkinPictures.cpp.o.d"
  "/work/main/tests/player/ThreadsTest.cpp" "tests/player/CMakeFiles/player_threads_test.dir/ThreadsTest.cpp.o" "gcc" "tests/player/CMakeFiles/player_threads_test.dir/ThreadsTest.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
