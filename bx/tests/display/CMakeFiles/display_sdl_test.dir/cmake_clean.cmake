file(REMOVE_RECURSE
  "../../bin/display_sdl_test"
  "../../bin/display_sdl_test.pdb"
  "CMakeFiles/display_sdl_test.dir/SdlSmokeTest.cpp.o"
  "CMakeFiles/display_sdl_test.dir/SdlSmokeTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_sdl_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
