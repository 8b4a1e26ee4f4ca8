
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/bench/ui/BenchSkin.cpp" "bench/ui/CMakeFiles/ui_startup_bench.dir/BenchSkin.cpp.o" "gcc" "bench/ui/CMakeFiles/ui_startup_bench.dir/BenchSkin.cpp.o.d"
  "/work/main/bench/ui/StartupBench.cpp" "bench/ui/CMakeFiles/ui_startup_bench.dir/StartupBench.cpp.o" "gcc" "bench/ui/CMakeFiles/ui_startup_bench.dir/StartupBench.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/ui/shell/CMakeFiles/Lattice2.dir/DependInfo.cmake"
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
