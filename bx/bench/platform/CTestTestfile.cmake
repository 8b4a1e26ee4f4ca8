# CMake generated Testfile for 
# Source directory: /work/main/bench/platform
# Build directory: /work/main/bx/bench/platform
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
