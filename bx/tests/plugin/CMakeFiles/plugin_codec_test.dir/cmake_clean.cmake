file(REMOVE_RECURSE
  "../../bin/plugin_codec_test"
  "../../bin/plugin_codec_test.pdb"
  "CMakeFiles/plugin_codec_test.dir/BadInputTests.cpp.o"
  "CMakeFiles/plugin_codec_test.dir/BadInputTests.cpp.o.d"
  "CMakeFiles/plugin_codec_test.dir/CodecTests.cpp.o"
  "CMakeFiles/plugin_codec_test.dir/CodecTests.cpp.o.d"
  "CMakeFiles/plugin_codec_test.dir/FFTTests.cpp.o"
  "CMakeFiles/plugin_codec_test.dir/FFTTests.cpp.o.d"
  "CMakeFiles/plugin_codec_test.dir/MissingEntryPointTests.cpp.o"
  "CMakeFiles/plugin_codec_test.dir/MissingEntryPointTests.cpp.o.d"
  "CMakeFiles/plugin_codec_test.dir/PluginFixtures.cpp.o"
  "CMakeFiles/plugin_codec_test.dir/PluginFixtures.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plugin_codec_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
