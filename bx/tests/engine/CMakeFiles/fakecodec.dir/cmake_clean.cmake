file(REMOVE_RECURSE
  "../../bin/engine-plugins/fakecodec/libfakecodec.pdb"
  "../../bin/engine-plugins/fakecodec/libfakecodec.so"
  "CMakeFiles/fakecodec.dir/FakeCodec.cpp.o"
  "CMakeFiles/fakecodec.dir/FakeCodec.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fakecodec.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
