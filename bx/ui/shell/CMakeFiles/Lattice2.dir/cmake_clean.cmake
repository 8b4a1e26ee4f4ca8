file(REMOVE_RECURSE
  "../../bin/libLattice2.pdb"
  "../../bin/libLattice2.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/Lattice2.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
