# CMake generated Testfile for 
# Source directory: /work/main/tests/engine
# Build directory: /work/main/bx/tests/engine
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[engine_wave_test]=] "/work/main/bx/bin/engine_wave_test")
set_tests_properties([=[engine_wave_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_AUDIO=wav:/work/main/bx/bin/engine_wave_test.wav;CADENZA2_AUDIO_SPEED=20" LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/engine/CMakeLists.txt;29;c2_add_test;/work/main/tests/engine/CMakeLists.txt;0;")
add_test([=[engine_codec_test]=] "/work/main/bx/bin/engine_codec_test")
set_tests_properties([=[engine_codec_test]=] PROPERTIES  LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/engine/CMakeLists.txt;34;c2_add_test;/work/main/tests/engine/CMakeLists.txt;0;")
add_test([=[engine_test]=] "/work/main/bx/bin/engine_test")
set_tests_properties([=[engine_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_AUDIO=wav:/work/main/bx/bin/engine_test.wav;CADENZA2_AUDIO_SPEED=40" LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/engine/CMakeLists.txt;38;c2_add_test;/work/main/tests/engine/CMakeLists.txt;0;")
add_test([=[engine_realtime_test]=] "/work/main/bx/bin/engine_realtime_test")
set_tests_properties([=[engine_realtime_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_AUDIO=null;CADENZA2_AUDIO_SPEED=1;CADENZA2_VIDEO=headless" LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/engine/CMakeLists.txt;44;c2_add_test;/work/main/tests/engine/CMakeLists.txt;0;")
add_test([=[engine_stress_test]=] "/work/main/bx/bin/engine_stress_test")
set_tests_properties([=[engine_stress_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_AUDIO=null;CADENZA2_AUDIO_SPEED=200" LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/engine/CMakeLists.txt;50;c2_add_test;/work/main/tests/engine/CMakeLists.txt;0;")
