file(REMOVE_RECURSE
  "../../bin/controls_scene_test"
  "../../bin/controls_scene_test.pdb"
  "CMakeFiles/controls_scene_test.dir/SceneTest.cpp.o"
  "CMakeFiles/controls_scene_test.dir/SceneTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_scene_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
