file(REMOVE_RECURSE
  "../../lib/libengine_fixtures.a"
)
