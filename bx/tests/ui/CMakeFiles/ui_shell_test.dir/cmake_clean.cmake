file(REMOVE_RECURSE
  "../../bin/ui_shell_test"
  "../../bin/ui_shell_test.pdb"
  "CMakeFiles/ui_shell_test.dir/ShellTest.cpp.o"
  "CMakeFiles/ui_shell_test.dir/ShellTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_shell_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
