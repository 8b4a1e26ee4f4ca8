# CMake generated Testfile for 
# Source directory: /work/main/tests/xml
# Build directory: /work/main/bx/tests/xml
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[xml_test]=] "/work/main/bx/bin/xml_test")
set_tests_properties([=[xml_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/xml/CMakeLists.txt;2;c2_add_test;/work/main/tests/xml/CMakeLists.txt;0;")
add_test([=[xml_differential_test]=] "/work/main/bx/bin/xml_differential_test")
set_tests_properties([=[xml_differential_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/xml/CMakeLists.txt;9;c2_add_test;/work/main/tests/xml/CMakeLists.txt;0;")
