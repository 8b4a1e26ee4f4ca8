file(REMOVE_RECURSE
  "CMakeFiles/regenerate_skin"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/regenerate_skin.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
