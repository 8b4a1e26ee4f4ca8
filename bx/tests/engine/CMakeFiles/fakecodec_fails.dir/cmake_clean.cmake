file(REMOVE_RECURSE
  "../../bin/engine-plugins/fakecodec_fails/libfakecodec_fails.pdb"
  "../../bin/engine-plugins/fakecodec_fails/libfakecodec_fails.so"
  "CMakeFiles/fakecodec_fails.dir/FakeCodec.cpp.o"
  "CMakeFiles/fakecodec_fails.dir/FakeCodec.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fakecodec_fails.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
