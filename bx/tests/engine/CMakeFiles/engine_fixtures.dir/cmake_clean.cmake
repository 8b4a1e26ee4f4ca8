file(REMOVE_RECURSE
  "../../lib/libengine_fixtures.a"
  "../../lib/libengine_fixtures.pdb"
  "CMakeFiles/engine_fixtures.dir/EngineFixtures.cpp.o"
  "CMakeFiles/engine_fixtures.dir/EngineFixtures.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_fixtures.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
