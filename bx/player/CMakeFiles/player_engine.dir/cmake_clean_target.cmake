file(REMOVE_RECURSE
  "../lib/libplayer_engine.a"
)
