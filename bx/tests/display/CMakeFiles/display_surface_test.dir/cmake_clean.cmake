file(REMOVE_RECURSE
  "../../bin/display_surface_test"
  "../../bin/display_surface_test.pdb"
  "CMakeFiles/display_surface_test.dir/DrawTest.cpp.o"
  "CMakeFiles/display_surface_test.dir/DrawTest.cpp.o.d"
  "CMakeFiles/display_surface_test.dir/SurfaceTest.cpp.o"
  "CMakeFiles/display_surface_test.dir/SurfaceTest.cpp.o.d"
  "CMakeFiles/display_surface_test.dir/TextTest.cpp.o"
  "CMakeFiles/display_surface_test.dir/TextTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_surface_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
