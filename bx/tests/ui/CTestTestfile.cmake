# CMake generated Testfile for 
# Source directory: /work/main/tests/ui
# Build directory: /work/main/bx/tests/ui
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[ui_values_test]=] "/work/main/bx/bin/ui_values_test")
set_tests_properties([=[ui_values_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/ui/CMakeLists.txt;12;c2_add_test;/work/main/tests/ui/CMakeLists.txt;0;")
add_test([=[ui_shell_test]=] "/work/main/bx/bin/ui_shell_test")
set_tests_properties([=[ui_shell_test]=] PROPERTIES  LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/ui/CMakeLists.txt;14;c2_add_test;/work/main/tests/ui/CMakeLists.txt;0;")
add_test([=[ui_host_test]=] "/work/main/bx/bin/ui_host_test")
set_tests_properties([=[ui_host_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/ui/CMakeLists.txt;15;c2_add_test;/work/main/tests/ui/CMakeLists.txt;0;")
