# CMake generated Testfile for 
# Source directory: /work/main/skins
# Build directory: /work/main/bx/skins
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
