# CMake generated Testfile for 
# Source directory: /work/main/tests/player
# Build directory: /work/main/bx/tests/player
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[player_parts_test]=] "/work/main/bx/bin/player_parts_test")
set_tests_properties([=[player_parts_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/player/CMakeLists.txt;2;c2_add_test;/work/main/tests/player/CMakeLists.txt;0;")
add_test([=[player_e2e_test]=] "/work/main/bx/bin/player_e2e_test")
set_tests_properties([=[player_e2e_test]=] PROPERTIES  RUN_SERIAL "TRUE" TIMEOUT "900" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/player/CMakeLists.txt;9;c2_add_test;/work/main/tests/player/CMakeLists.txt;0;")
add_test([=[player_threads_test]=] "/work/main/bx/bin/player_threads_test")
set_tests_properties([=[player_threads_test]=] PROPERTIES  LABELS "tsan" TIMEOUT "600" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/player/CMakeLists.txt;19;c2_add_test;/work/main/tests/player/CMakeLists.txt;0;")
