# CMake generated Testfile for 
# Source directory: /work/main/bench
# Build directory: /work/main/bx/bench
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("display")
subdirs("xml")
subdirs("plugin")
subdirs("ui")
subdirs("controls")
subdirs("engine")
subdirs("player")
