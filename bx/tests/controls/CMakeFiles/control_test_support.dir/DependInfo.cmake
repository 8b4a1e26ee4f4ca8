
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/controls/ControlSkin.cpp" "tests/controls/CMakeFiles/control_test_support.dir/ControlSkin.cpp.o" "gcc" "tests/controls/CMakeFiles/control_test_support.dir/ControlSkin.cpp.o.d"
  "/work/main/tests/ui/AppDriver.cpp" "tests/controls/CMakeFiles/control_test_support.dir/__/ui/AppDriver.cpp.o" "gcc" "tests/controls/CMakeFiles/control_test_support.dir/__/ui/AppDriver.cpp.o.d"
  "/work/main/tests/ui/SkinFixture.cpp" "tests/controls/CMakeFiles/control_test_support.dir/__/ui/SkinFixture.cpp.o" "gcc" "tests/controls/CMakeFiles/control_test_support.dir/__/ui/SkinFixture.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/ui/shell/CMakeFiles/Lattice2.dir/DependInfo.cmake"
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
