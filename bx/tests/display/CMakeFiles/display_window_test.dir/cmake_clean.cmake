file(REMOVE_RECURSE
  "../../bin/display_window_test"
  "../../bin/display_window_test.pdb"
  "CMakeFiles/display_window_test.dir/PresentTest.cpp.o"
  "CMakeFiles/display_window_test.dir/PresentTest.cpp.o.d"
  "CMakeFiles/display_window_test.dir/TimerTest.cpp.o"
  "CMakeFiles/display_window_test.dir/TimerTest.cpp.o.d"
  "CMakeFiles/display_window_test.dir/WindowTest.cpp.o"
  "CMakeFiles/display_window_test.dir/WindowTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_window_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
