file(REMOVE_RECURSE
  "../../bin/engine-plugins/fakecodec_many/libfakecodec_many.pdb"
  "../../bin/engine-plugins/fakecodec_many/libfakecodec_many.so"
  "CMakeFiles/fakecodec_many.dir/FakeCodec.cpp.o"
  "CMakeFiles/fakecodec_many.dir/FakeCodec.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fakecodec_many.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
