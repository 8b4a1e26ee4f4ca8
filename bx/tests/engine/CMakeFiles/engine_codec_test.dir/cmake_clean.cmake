file(REMOVE_RECURSE
  "../../bin/engine_codec_test"
  "../../bin/engine_codec_test.pdb"
  "CMakeFiles/engine_codec_test.dir/CodecListTest.cpp.o"
  "CMakeFiles/engine_codec_test.dir/CodecListTest.cpp.o.d"
  "CMakeFiles/engine_codec_test.dir/DecoderTest.cpp.o"
  "CMakeFiles/engine_codec_test.dir/DecoderTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_codec_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
