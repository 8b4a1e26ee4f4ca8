file(REMOVE_RECURSE
  "../../bin/lattice2_host"
  "../../bin/lattice2_host.pdb"
  "CMakeFiles/lattice2_host.dir/HostMain.cpp.o"
  "CMakeFiles/lattice2_host.dir/HostMain.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/lattice2_host.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
