file(REMOVE_RECURSE
  "../../bin/display_script_test"
  "../../bin/display_script_test.pdb"
  "CMakeFiles/display_script_test.dir/ScriptTest.cpp.o"
  "CMakeFiles/display_script_test.dir/ScriptTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_script_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
