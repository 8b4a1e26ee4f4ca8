file(REMOVE_RECURSE
  "../../lib/libcontrol_test_support.a"
)
