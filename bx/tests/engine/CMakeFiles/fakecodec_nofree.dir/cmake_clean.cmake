file(REMOVE_RECURSE
  "../../bin/engine-plugins/fakecodec_nofree/libfakecodec_nofree.pdb"
  "../../bin/engine-plugins/fakecodec_nofree/libfakecodec_nofree.so"
  "CMakeFiles/fakecodec_nofree.dir/FakeCodec.cpp.o"
  "CMakeFiles/fakecodec_nofree.dir/FakeCodec.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fakecodec_nofree.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
