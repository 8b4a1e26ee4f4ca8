// avplug_extra: the other formats of a desktop music folder that FFmpeg decodes.
#include "plugin/PluginExtensions.h"

const char16_t* const* PluginExtensions() {
    static const char16_t* const extensions[] = {u"m4a", u"m4b", u"aac",  u"opus", u"oga",
                                                 u"wav", u"aif", u"aiff", u"wv",   u"mka",
                                                 u"ac3", u"mpc", u"dsf",  u"dff",  nullptr};
    return extensions;
}
