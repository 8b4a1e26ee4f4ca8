file(REMOVE_RECURSE
  "../../bin/display_allocation_test"
  "../../bin/display_allocation_test.pdb"
  "CMakeFiles/display_allocation_test.dir/AllocationTest.cpp.o"
  "CMakeFiles/display_allocation_test.dir/AllocationTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_allocation_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
