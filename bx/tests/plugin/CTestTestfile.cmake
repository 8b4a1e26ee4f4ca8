# CMake generated Testfile for 
# Source directory: /work/main/tests/plugin
# Build directory: /work/main/bx/tests/plugin
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[plugin_codec_test]=] "/work/main/bx/bin/plugin_codec_test")
set_tests_properties([=[plugin_codec_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/plugin/CMakeLists.txt;7;c2_add_test;/work/main/tests/plugin/CMakeLists.txt;0;")
add_test([=[plugin_missing_entry_point_test]=] "/work/main/bx/bin/plugin_codec_test" "--gtest_filter=MissingEntryPoint.*")
set_tests_properties([=[plugin_missing_entry_point_test]=] PROPERTIES  ENVIRONMENT "LD_LIBRARY_PATH=/work/main/bx/tests/plugin/stand-in;C2_STAND_IN_AVFORMAT=1" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/plugin/CMakeLists.txt;22;add_test;/work/main/tests/plugin/CMakeLists.txt;0;")
add_test([=[plugin_thread_test]=] "/work/main/bx/bin/plugin_thread_test")
set_tests_properties([=[plugin_thread_test]=] PROPERTIES  LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/plugin/CMakeLists.txt;28;c2_add_test;/work/main/tests/plugin/CMakeLists.txt;0;")
