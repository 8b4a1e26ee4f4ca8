// The length of an Ogg file made of several logical streams one after the other (a
// chained file), found from its page headers; FFmpeg's figure covers one of them only.
#pragma once

#include <cstdint>

class CRegularFile;

struct OggChainLength {
    int links = 0;              // logical streams one after the other; 1 for an ordinary file
    int64_t microseconds = -1;  // the audio of every link; -1 when a link's codec is not known
};

OggChainLength MeasureOggChain(const CRegularFile& file);
