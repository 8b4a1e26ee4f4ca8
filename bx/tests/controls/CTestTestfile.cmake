# CMake generated Testfile for 
# Source directory: /work/main/tests/controls
# Build directory: /work/main/bx/tests/controls
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[controls_digitalled_test]=] "/work/main/bx/bin/controls_digitalled_test")
set_tests_properties([=[controls_digitalled_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_hslider_test]=] "/work/main/bx/bin/controls_hslider_test")
set_tests_properties([=[controls_hslider_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_toolbar_test]=] "/work/main/bx/bin/controls_toolbar_test")
set_tests_properties([=[controls_toolbar_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_spectrum_test]=] "/work/main/bx/bin/controls_spectrum_test")
set_tests_properties([=[controls_spectrum_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_battery_test]=] "/work/main/bx/bin/controls_battery_test")
set_tests_properties([=[controls_battery_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_list_test]=] "/work/main/bx/bin/controls_list_test")
set_tests_properties([=[controls_list_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_tree_test]=] "/work/main/bx/bin/controls_tree_test")
set_tests_properties([=[controls_tree_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_scrolllabel_test]=] "/work/main/bx/bin/controls_scrolllabel_test")
set_tests_properties([=[controls_scrolllabel_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_scene_test]=] "/work/main/bx/bin/controls_scene_test")
set_tests_properties([=[controls_scene_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
add_test([=[controls_absurd_test]=] "/work/main/bx/bin/controls_absurd_test")
set_tests_properties([=[controls_absurd_test]=] PROPERTIES  ENVIRONMENT "CADENZA2_VIDEO=headless" WORKING_DIRECTORY "/work/main/bx/bin" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;13;add_test;/work/main/tests/controls/CMakeLists.txt;13;c2_add_test;/work/main/tests/controls/CMakeLists.txt;0;")
