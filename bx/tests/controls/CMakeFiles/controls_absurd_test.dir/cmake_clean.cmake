file(REMOVE_RECURSE
  "../../bin/controls_absurd_test"
  "../../bin/controls_absurd_test.pdb"
  "CMakeFiles/controls_absurd_test.dir/AbsurdTest.cpp.o"
  "CMakeFiles/controls_absurd_test.dir/AbsurdTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_absurd_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
