file(REMOVE_RECURSE
  "../../bin/platform_kernel_test"
  "../../bin/platform_kernel_test.pdb"
  "CMakeFiles/platform_kernel_test.dir/ChildProcess.cpp.o"
  "CMakeFiles/platform_kernel_test.dir/ChildProcess.cpp.o.d"
  "CMakeFiles/platform_kernel_test.dir/KernelTest.cpp.o"
  "CMakeFiles/platform_kernel_test.dir/KernelTest.cpp.o.d"
  "CMakeFiles/platform_kernel_test.dir/KernelWakeTest.cpp.o"
  "CMakeFiles/platform_kernel_test.dir/KernelWakeTest.cpp.o.d"
  "CMakeFiles/platform_kernel_test.dir/NamedEventTest.cpp.o"
  "CMakeFiles/platform_kernel_test.dir/NamedEventTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_kernel_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
