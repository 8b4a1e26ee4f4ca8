# CMake generated Testfile for 
# Source directory: /work/main/tests/platform
# Build directory: /work/main/bx/tests/platform
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[platform_kernel_test]=] "/work/main/bx/bin/platform_kernel_test")
set_tests_properties([=[platform_kernel_test]=] PROPERTIES  LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/platform/CMakeLists.txt;2;c2_add_test;/work/main/tests/platform/CMakeLists.txt;0;")
add_test([=[platform_text_test]=] "/work/main/bx/bin/platform_text_test")
set_tests_properties([=[platform_text_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/platform/CMakeLists.txt;6;c2_add_test;/work/main/tests/platform/CMakeLists.txt;0;")
add_test([=[platform_files_test]=] "/work/main/bx/bin/platform_files_test")
set_tests_properties([=[platform_files_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/platform/CMakeLists.txt;9;c2_add_test;/work/main/tests/platform/CMakeLists.txt;0;")
