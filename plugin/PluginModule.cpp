/*
 * Looks up the handle on the first call and keeps it in a static.
 */
#include "plugin/PluginModule.h"

HMODULE PluginModule() {
    static const HMODULE self = ModuleOfAddress(reinterpret_cast<const void*>(&PluginModule));
    return self;
}
