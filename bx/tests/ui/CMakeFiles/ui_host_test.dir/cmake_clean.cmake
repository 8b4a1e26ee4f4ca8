file(REMOVE_RECURSE
  "../../bin/ui_host_test"
  "../../bin/ui_host_test.pdb"
  "CMakeFiles/ui_host_test.dir/HostProcessTest.cpp.o"
  "CMakeFiles/ui_host_test.dir/HostProcessTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_host_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
