
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/ui/shell/Application.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/Application.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/Application.cpp.o.d"
  "/work/main/ui/shell/ControlFactory.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/ControlFactory.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/ControlFactory.cpp.o.d"
  "/work/main/ui/shell/CreateApplication.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/CreateApplication.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/CreateApplication.cpp.o.d"
  "/work/main/ui/shell/Scene.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/Scene.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/Scene.cpp.o.d"
  "/work/main/ui/shell/SkinFont.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinFont.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinFont.cpp.o.d"
  "/work/main/ui/shell/SkinImage.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinImage.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinImage.cpp.o.d"
  "/work/main/ui/shell/SkinValues.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinValues.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/SkinValues.cpp.o.d"
  "/work/main/ui/controls/Battery.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Battery.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Battery.cpp.o.d"
  "/work/main/ui/controls/Button.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Button.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Button.cpp.o.d"
  "/work/main/ui/controls/DigitalLed.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/DigitalLed.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/DigitalLed.cpp.o.d"
  "/work/main/ui/controls/HSlider.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/HSlider.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/HSlider.cpp.o.d"
  "/work/main/ui/controls/KeyedSurface.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/KeyedSurface.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/KeyedSurface.cpp.o.d"
  "/work/main/ui/controls/Label.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Label.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Label.cpp.o.d"
  "/work/main/ui/controls/List.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/List.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/List.cpp.o.d"
  "/work/main/ui/controls/RowList.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/RowList.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/RowList.cpp.o.d"
  "/work/main/ui/controls/ScrollLabel.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/ScrollLabel.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/ScrollLabel.cpp.o.d"
  "/work/main/ui/controls/Spectrum.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Spectrum.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Spectrum.cpp.o.d"
  "/work/main/ui/controls/Toolbar.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Toolbar.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Toolbar.cpp.o.d"
  "/work/main/ui/controls/Tree.cpp" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Tree.cpp.o" "gcc" "ui/shell/CMakeFiles/lattice2_objects.dir/__/controls/Tree.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
