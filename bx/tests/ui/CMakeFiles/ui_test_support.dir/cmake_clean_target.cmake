file(REMOVE_RECURSE
  "../../lib/libui_test_support.a"
)
