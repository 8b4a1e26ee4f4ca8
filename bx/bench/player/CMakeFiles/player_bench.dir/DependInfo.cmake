
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/bench/player/PlayerVsFfplay.cpp" "bench/player/CMakeFiles/player_bench.dir/PlayerVsFfplay.cpp.o" "gcc" "bench/player/CMakeFiles/player_bench.dir/PlayerVsFfplay.cpp.o.d"
  "/work/main/tests/player/PlayerHarness.cpp" "bench/player/CMakeFiles/player_bench.dir/__/__/tests/player/PlayerHarness.cpp.o" "gcc" "bench/player/CMakeFiles/player_bench.dir/__/__/tests/player/PlayerHarness.cpp.o.d"
  "/work/main/tests/player/SkinPictures.cpp" "bench/player/CMakeFiles/player_bench.dir/__/__/tests/player/SkinPictures.cpp.o" "gcc" "bench/player/CMakeFiles/player_bench.dir/__/__/tests/player/SkinPictures.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
