
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/platform/audio/WaveDeviceNull.cpp" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceNull.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceNull.cpp.o.d"
  "/work/main/platform/audio/WaveDeviceSdl.cpp" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceSdl.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceSdl.cpp.o.d"
  "/work/main/platform/audio/WaveDeviceWav.cpp" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceWav.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/audio/WaveDeviceWav.cpp.o.d"
  "/work/main/platform/audio/WaveOut.cpp" "platform/CMakeFiles/c2platform.dir/audio/WaveOut.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/audio/WaveOut.cpp.o.d"
  "/work/main/platform/files/Files.cpp" "platform/CMakeFiles/c2platform.dir/files/Files.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/files/Files.cpp.o.d"
  "/work/main/platform/files/Paths.cpp" "platform/CMakeFiles/c2platform.dir/files/Paths.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/files/Paths.cpp.o.d"
  "/work/main/platform/gdi/Display.cpp" "platform/CMakeFiles/c2platform.dir/gdi/Display.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/gdi/Display.cpp.o.d"
  "/work/main/platform/gdi/Draw.cpp" "platform/CMakeFiles/c2platform.dir/gdi/Draw.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/gdi/Draw.cpp.o.d"
  "/work/main/platform/gdi/DrawText.cpp" "platform/CMakeFiles/c2platform.dir/gdi/DrawText.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/gdi/DrawText.cpp.o.d"
  "/work/main/platform/gdi/FontEngine.cpp" "platform/CMakeFiles/c2platform.dir/gdi/FontEngine.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/gdi/FontEngine.cpp.o.d"
  "/work/main/platform/gdi/GdiState.cpp" "platform/CMakeFiles/c2platform.dir/gdi/GdiState.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/gdi/GdiState.cpp.o.d"
  "/work/main/platform/kernel/Kernel.cpp" "platform/CMakeFiles/c2platform.dir/kernel/Kernel.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/kernel/Kernel.cpp.o.d"
  "/work/main/platform/kernel/NamedEventChannel.cpp" "platform/CMakeFiles/c2platform.dir/kernel/NamedEventChannel.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/kernel/NamedEventChannel.cpp.o.d"
  "/work/main/platform/kernel/Timer.cpp" "platform/CMakeFiles/c2platform.dir/kernel/Timer.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/kernel/Timer.cpp.o.d"
  "/work/main/platform/system/DynLib.cpp" "platform/CMakeFiles/c2platform.dir/system/DynLib.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/system/DynLib.cpp.o.d"
  "/work/main/platform/system/Errors.cpp" "platform/CMakeFiles/c2platform.dir/system/Errors.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/system/Errors.cpp.o.d"
  "/work/main/platform/system/Power.cpp" "platform/CMakeFiles/c2platform.dir/system/Power.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/system/Power.cpp.o.d"
  "/work/main/platform/text/CodePages.cpp" "platform/CMakeFiles/c2platform.dir/text/CodePages.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/text/CodePages.cpp.o.d"
  "/work/main/platform/text/Text.cpp" "platform/CMakeFiles/c2platform.dir/text/Text.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/text/Text.cpp.o.d"
  "/work/main/platform/video/Screen.cpp" "platform/CMakeFiles/c2platform.dir/video/Screen.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/video/Screen.cpp.o.d"
  "/work/main/platform/video/VideoBackend.cpp" "platform/CMakeFiles/c2platform.dir/video/VideoBackend.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/video/VideoBackend.cpp.o.d"
  "/work/main/platform/video/VideoHeadless.cpp" "platform/CMakeFiles/c2platform.dir/video/VideoHeadless.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/video/VideoHeadless.cpp.o.d"
  "/work/main/platform/video/VideoSdl.cpp" "platform/CMakeFiles/c2platform.dir/video/VideoSdl.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/video/VideoSdl.cpp.o.d"
  "/work/main/platform/window/InputScript.cpp" "platform/CMakeFiles/c2platform.dir/window/InputScript.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/window/InputScript.cpp.o.d"
  "/work/main/platform/window/MessageQueue.cpp" "platform/CMakeFiles/c2platform.dir/window/MessageQueue.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/window/MessageQueue.cpp.o.d"
  "/work/main/platform/window/Window.cpp" "platform/CMakeFiles/c2platform.dir/window/Window.cpp.o" "gcc" "platform/CMakeFiles/c2platform.dir/window/Window.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
