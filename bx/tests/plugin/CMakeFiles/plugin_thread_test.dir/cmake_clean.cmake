file(REMOVE_RECURSE
  "../../bin/plugin_thread_test"
  "../../bin/plugin_thread_test.pdb"
  "CMakeFiles/plugin_thread_test.dir/ConcurrencyTests.cpp.o"
  "CMakeFiles/plugin_thread_test.dir/ConcurrencyTests.cpp.o.d"
  "CMakeFiles/plugin_thread_test.dir/PluginFixtures.cpp.o"
  "CMakeFiles/plugin_thread_test.dir/PluginFixtures.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/plugin_thread_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
