# CMake generated Testfile for 
# Source directory: /work/main/ui/xml
# Build directory: /work/main/bx/ui/xml
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
