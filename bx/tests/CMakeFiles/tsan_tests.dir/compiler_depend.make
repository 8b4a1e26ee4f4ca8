# Empty custom commands generated dependencies file for tsan_tests.
# This may be replaced when dependencies are built.
