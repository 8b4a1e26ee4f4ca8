file(REMOVE_RECURSE
  "../../lib/libcontrol_test_support.a"
  "../../lib/libcontrol_test_support.pdb"
  "CMakeFiles/control_test_support.dir/ControlSkin.cpp.o"
  "CMakeFiles/control_test_support.dir/ControlSkin.cpp.o.d"
  "CMakeFiles/control_test_support.dir/__/ui/AppDriver.cpp.o"
  "CMakeFiles/control_test_support.dir/__/ui/AppDriver.cpp.o.d"
  "CMakeFiles/control_test_support.dir/__/ui/SkinFixture.cpp.o"
  "CMakeFiles/control_test_support.dir/__/ui/SkinFixture.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/control_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
