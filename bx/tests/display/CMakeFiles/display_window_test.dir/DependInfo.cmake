
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/display/PresentTest.cpp" "tests/display/CMakeFiles/display_window_test.dir/PresentTest.cpp.o" "gcc" "tests/display/CMakeFiles/display_window_test.dir/PresentTest.cpp.o.d"
  "/work/main/tests/display/TimerTest.cpp" "tests/display/CMakeFiles/display_window_test.dir/TimerTest.cpp.o" "gcc" "tests/display/CMakeFiles/display_window_test.dir/TimerTest.cpp.o.d"
  "/work/main/tests/display/WindowTest.cpp" "tests/display/CMakeFiles/display_window_test.dir/WindowTest.cpp.o" "gcc" "tests/display/CMakeFiles/display_window_test.dir/WindowTest.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
