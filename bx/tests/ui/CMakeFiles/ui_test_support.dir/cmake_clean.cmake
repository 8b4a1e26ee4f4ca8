file(REMOVE_RECURSE
  "../../lib/libui_test_support.a"
  "../../lib/libui_test_support.pdb"
  "CMakeFiles/ui_test_support.dir/AppDriver.cpp.o"
  "CMakeFiles/ui_test_support.dir/AppDriver.cpp.o.d"
  "CMakeFiles/ui_test_support.dir/BasicSkin.cpp.o"
  "CMakeFiles/ui_test_support.dir/BasicSkin.cpp.o.d"
  "CMakeFiles/ui_test_support.dir/SkinFixture.cpp.o"
  "CMakeFiles/ui_test_support.dir/SkinFixture.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
