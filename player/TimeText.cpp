/*
 * Splits a count of seconds by division and remainder: 75 becomes "01:15".
 */
#include "player/TimeText.h"

#include <cstdio>

#include "platform/text/Text.h"

std::u16string MinutesSecondsText(uint32_t seconds) {
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u", seconds / 60, seconds % 60);
    return Utf8ToUtf16(text);
}
