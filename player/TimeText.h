// The minutes-and-seconds text of the time display and the seek preview.
#pragma once

#include <cstdint>
#include <string>

// "mm:ss", both at least two digits; minutes are not limited to 59 (6000 s is "100:00").
std::u16string MinutesSecondsText(uint32_t seconds);
