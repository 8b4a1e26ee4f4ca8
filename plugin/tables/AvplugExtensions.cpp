// avplug: the formats of the handheld's own collections.
#include "plugin/PluginExtensions.h"

const char16_t* const* PluginExtensions() {
    static const char16_t* const extensions[] = {u"mp3", u"wma", u"ogg", u"tta", u"flac", u"ape", nullptr};
    return extensions;
}
