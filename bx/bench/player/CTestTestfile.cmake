# CMake generated Testfile for 
# Source directory: /work/main/bench/player
# Build directory: /work/main/bx/bench/player
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
