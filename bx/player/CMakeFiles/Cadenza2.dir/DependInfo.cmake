
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/player/Main.cpp" "player/CMakeFiles/Cadenza2.dir/Main.cpp.o" "gcc" "player/CMakeFiles/Cadenza2.dir/Main.cpp.o.d"
  "/work/main/player/Player.cpp" "player/CMakeFiles/Cadenza2.dir/Player.cpp.o" "gcc" "player/CMakeFiles/Cadenza2.dir/Player.cpp.o.d"
  "/work/main/player/SkinProblem.cpp" "player/CMakeFiles/Cadenza2.dir/SkinProblem.cpp.o" "gcc" "player/CMakeFiles/Cadenza2.dir/SkinProblem.cpp.o.d"
  "/work/main/player/SpectrumWindow.cpp" "player/CMakeFiles/Cadenza2.dir/SpectrumWindow.cpp.o" "gcc" "player/CMakeFiles/Cadenza2.dir/SpectrumWindow.cpp.o.d"
  "/work/main/player/TimeText.cpp" "player/CMakeFiles/Cadenza2.dir/TimeText.cpp.o" "gcc" "player/CMakeFiles/Cadenza2.dir/TimeText.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/player/CMakeFiles/player_engine.dir/DependInfo.cmake"
  "/work/main/bx/ui/shell/CMakeFiles/Lattice2.dir/DependInfo.cmake"
  "/work/main/bx/plugin/CMakeFiles/avplug.dir/DependInfo.cmake"
  "/work/main/bx/ui/xml/CMakeFiles/ui_xml.dir/DependInfo.cmake"
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
