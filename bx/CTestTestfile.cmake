# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/bx
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("ui")
subdirs("plugin")
subdirs("player")
subdirs("skins")
subdirs("tests")
subdirs("bench")
