
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/plugin/BadInputTests.cpp" "tests/plugin/CMakeFiles/plugin_codec_test.dir/BadInputTests.cpp.o" "gcc" "tests/plugin/CMakeFiles/plugin_codec_test.dir/BadInputTests.cpp.o.d"
  "/work/main/tests/plugin/CodecTests.cpp" "tests/plugin/CMakeFiles/plugin_codec_test.dir/CodecTests.cpp.o" "gcc" "tests/plugin/CMakeFiles/plugin_codec_test.dir/CodecTests.cpp.o.d"
  "/work/main/tests/plugin/FFTTests.cpp" "tests/plugin/CMakeFiles/plugin_codec_test.dir/FFTTests.cpp.o" "gcc" "tests/plugin/CMakeFiles/plugin_codec_test.dir/FFTTests.cpp.o.d"
  "/work/main/tests/plugin/MissingEntryPointTests.cpp" "tests/plugin/CMakeFiles/plugin_codec_test.dir/MissingEntryPointTests.cpp.o" "gcc" "tests/plugin/CMakeFiles/plugin_codec_test.dir/MissingEntryPointTests.cpp.o.d"
  "/work/main/tests/plugin/PluginFixtures.cpp" "tests/plugin/CMakeFiles/plugin_codec_test.dir/PluginFixtures.cpp.o" "gcc" "tests/plugin/CMakeFiles/plugin_codec_test.dir/PluginFixtures.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/bx/plugin/CMakeFiles/avplug.dir/DependInfo.cmake"
  "/work/main/bx/platform/CMakeFiles/c2platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
