file(REMOVE_RECURSE
  "../../bin/ui_values_test"
  "../../bin/ui_values_test.pdb"
  "CMakeFiles/ui_values_test.dir/SkinValuesTest.cpp.o"
  "CMakeFiles/ui_values_test.dir/SkinValuesTest.cpp.o.d"
  "CMakeFiles/ui_values_test.dir/__/__/ui/shell/SkinValues.cpp.o"
  "CMakeFiles/ui_values_test.dir/__/__/ui/shell/SkinValues.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ui_values_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
