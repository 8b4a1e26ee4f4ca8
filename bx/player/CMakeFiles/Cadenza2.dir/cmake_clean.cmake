file(REMOVE_RECURSE
  "../bin/Cadenza2"
  "../bin/Cadenza2.pdb"
  "CMakeFiles/Cadenza2.dir/Main.cpp.o"
  "CMakeFiles/Cadenza2.dir/Main.cpp.o.d"
  "CMakeFiles/Cadenza2.dir/Player.cpp.o"
  "CMakeFiles/Cadenza2.dir/Player.cpp.o.d"
  "CMakeFiles/Cadenza2.dir/SkinProblem.cpp.o"
  "CMakeFiles/Cadenza2.dir/SkinProblem.cpp.o.d"
  "CMakeFiles/Cadenza2.dir/SpectrumWindow.cpp.o"
  "CMakeFiles/Cadenza2.dir/SpectrumWindow.cpp.o.d"
  "CMakeFiles/Cadenza2.dir/TimeText.cpp.o"
  "CMakeFiles/Cadenza2.dir/TimeText.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/Cadenza2.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
