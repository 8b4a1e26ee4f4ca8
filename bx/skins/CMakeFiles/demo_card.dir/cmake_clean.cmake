file(REMOVE_RECURSE
  "../demo_card.stamp"
  "CMakeFiles/demo_card"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/demo_card.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
