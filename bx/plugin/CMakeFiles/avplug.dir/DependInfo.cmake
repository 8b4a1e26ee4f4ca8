
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/plugin/AvLibraries.cpp" "plugin/CMakeFiles/avplug.dir/AvLibraries.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/AvLibraries.cpp.o.d"
  "/work/main/plugin/CAvCodec.cpp" "plugin/CMakeFiles/avplug.dir/CAvCodec.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/CAvCodec.cpp.o.d"
  "/work/main/plugin/Exports.cpp" "plugin/CMakeFiles/avplug.dir/Exports.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/Exports.cpp.o.d"
  "/work/main/plugin/FFTContext.cpp" "plugin/CMakeFiles/avplug.dir/FFTContext.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/FFTContext.cpp.o.d"
  "/work/main/plugin/PluginModule.cpp" "plugin/CMakeFiles/avplug.dir/PluginModule.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/PluginModule.cpp.o.d"
  "/work/main/plugin/TagText.cpp" "plugin/CMakeFiles/avplug.dir/TagText.cpp.o" "gcc" "plugin/CMakeFiles/avplug.dir/TagText.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
