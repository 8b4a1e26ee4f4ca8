file(REMOVE_RECURSE
  "../bin/background.png"
  "../bin/controls.png"
  "../bin/skin.xml"
  "CMakeFiles/default_skin"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/default_skin.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
