file(REMOVE_RECURSE
  "../../bin/player_bench"
  "../../bin/player_bench.pdb"
  "CMakeFiles/player_bench.dir/PlayerVsFfplay.cpp.o"
  "CMakeFiles/player_bench.dir/PlayerVsFfplay.cpp.o.d"
  "CMakeFiles/player_bench.dir/__/__/tests/player/PlayerHarness.cpp.o"
  "CMakeFiles/player_bench.dir/__/__/tests/player/PlayerHarness.cpp.o.d"
  "CMakeFiles/player_bench.dir/__/__/tests/player/SkinPictures.cpp.o"
  "CMakeFiles/player_bench.dir/__/__/tests/player/SkinPictures.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/player_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
