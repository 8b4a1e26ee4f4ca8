# CMake generated Testfile for 
# Source directory: /work/main/tests/display
# Build directory: /work/main/bx/tests/display
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[display_surface_test]=] "/work/main/bx/bin/display_surface_test")
set_tests_properties([=[display_surface_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/display/CMakeLists.txt;4;c2_add_test;/work/main/tests/display/CMakeLists.txt;0;")
add_test([=[display_allocation_test]=] "/work/main/bx/bin/display_allocation_test")
set_tests_properties([=[display_allocation_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/display/CMakeLists.txt;10;c2_add_test;/work/main/tests/display/CMakeLists.txt;0;")
add_test([=[display_window_test]=] "/work/main/bx/bin/display_window_test")
set_tests_properties([=[display_window_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" LABELS "tsan" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/display/CMakeLists.txt;15;c2_add_test;/work/main/tests/display/CMakeLists.txt;0;")
add_test([=[display_script_test]=] "/work/main/bx/bin/display_script_test")
set_tests_properties([=[display_script_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/display/CMakeLists.txt;21;c2_add_test;/work/main/tests/display/CMakeLists.txt;0;")
add_test([=[display_sdl_test]=] "/work/main/bx/bin/display_sdl_test")
set_tests_properties([=[display_sdl_test]=] PROPERTIES  WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/display/CMakeLists.txt;29;c2_add_test;/work/main/tests/display/CMakeLists.txt;0;")
