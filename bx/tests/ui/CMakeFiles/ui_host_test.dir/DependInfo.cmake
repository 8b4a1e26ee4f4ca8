
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/ui/HostProcessTest.cpp" "tests/ui/CMakeFiles/ui_host_test.dir/HostProcessTest.cpp.o" "gcc" "tests/ui/CMakeFiles/ui_host_test.dir/HostProcessTest.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/tests/ui/CMakeFiles/ui_test_support.dir/DependInfo.cmake"
  "/work/main/bx/ui/shell/CMakeFiles/Lattice2.dir/DependInfo.cmake"
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
