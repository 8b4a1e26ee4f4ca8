file(REMOVE_RECURSE
  "../../lib/libui_xml.a"
)
