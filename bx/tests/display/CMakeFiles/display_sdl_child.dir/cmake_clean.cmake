file(REMOVE_RECURSE
  "../../bin/display_sdl_child"
  "../../bin/display_sdl_child.pdb"
  "CMakeFiles/display_sdl_child.dir/SdlChild.cpp.o"
  "CMakeFiles/display_sdl_child.dir/SdlChild.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/display_sdl_child.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
