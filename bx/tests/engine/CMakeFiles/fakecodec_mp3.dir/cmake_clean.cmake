file(REMOVE_RECURSE
  "../../bin/engine-plugins/fakecodec_mp3/libfakecodec_mp3.pdb"
  "../../bin/engine-plugins/fakecodec_mp3/libfakecodec_mp3.so"
  "CMakeFiles/fakecodec_mp3.dir/FakeCodec.cpp.o"
  "CMakeFiles/fakecodec_mp3.dir/FakeCodec.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fakecodec_mp3.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
