file(REMOVE_RECURSE
  "../../bin/controls_battery_test"
  "../../bin/controls_battery_test.pdb"
  "CMakeFiles/controls_battery_test.dir/BatteryTest.cpp.o"
  "CMakeFiles/controls_battery_test.dir/BatteryTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/controls_battery_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
