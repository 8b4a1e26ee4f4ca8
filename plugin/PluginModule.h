// The plug-in library's own module handle.
#pragma once

#include "platform/system/DynLib.h"

// Found once, from an address inside this library; borrowed, never freed.
HMODULE PluginModule();
