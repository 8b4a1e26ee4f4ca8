
# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tsan_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
