#include "plugin/OggChain.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/RegularFile.h"

namespace {

constexpr int kHeaderBytes = 27;
constexpr uint8_t kBeginsStream = 0x02;
constexpr int64_t kDayMicroseconds = int64_t{86400} * 1000000;

uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t Read64(const uint8_t* p) {
    return uint64_t{Read32(p)} | uint64_t{Read32(p + 4)} << 32;
}

// The audio stream of one link: its rate, the samples its granules count before the
// audio starts, and the highest granule met.
struct Link {
    uint32_t serial = 0;
    bool known = false;
    int64_t rate = 0;
    int64_t preSkip = 0;
    int64_t lastGranule = -1;
};

// Reads the first packet of a stream (on its first page) for the codec's rate.
bool DescribeStream(const uint8_t* packet, size_t bytes, Link* link) {
    if (bytes >= 16 && std::memcmp(packet, "\x01vorbis", 7) == 0) {
        link->rate = Read32(packet + 12);
        link->preSkip = 0;
    } else if (bytes >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
        link->rate = 48000;  // Opus granules always count 48 kHz samples
        link->preSkip = packet[10] | packet[11] << 8;
    } else {
        return false;
    }
    return link->rate > 0;
}

// The offset of the next "OggS" at or after offset, or -1.
int64_t FindCapture(const CRegularFile& file, int64_t offset) {
    std::vector<uint8_t> chunk(65536);
    while (offset < file.Size()) {
        const int64_t got = file.ReadAt(offset, chunk.data(), chunk.size());
        if (got < 4) return -1;
        for (int64_t i = 0; i + 4 <= got; ++i)
            if (std::memcmp(&chunk[static_cast<size_t>(i)], "OggS", 4) == 0) return offset + i;
        offset += got - 3;
    }
    return -1;
}

}  // namespace

OggChainLength MeasureOggChain(const CRegularFile& file) {
    OggChainLength result;
    std::vector<Link> links;
    bool inHeaders = false;  // the BOS pages that open a link come together
    uint8_t header[kHeaderBytes + 255];
    std::vector<uint8_t> body;
    int64_t offset = 0;
    while (offset >= 0 && offset + kHeaderBytes <= file.Size()) {
        if (file.ReadAt(offset, header, kHeaderBytes) != kHeaderBytes) break;
        if (std::memcmp(header, "OggS", 4) != 0) {
            offset = FindCapture(file, offset + 1);
            continue;
        }
        const int segments = header[26];
        if (file.ReadAt(offset + kHeaderBytes, header + kHeaderBytes, segments) != segments) break;
        int64_t bodyBytes = 0;
        for (int i = 0; i < segments; ++i) bodyBytes += header[kHeaderBytes + i];
        const uint32_t serial = Read32(header + 14);
        const int64_t granule = static_cast<int64_t>(Read64(header + 6));
        if (header[5] & kBeginsStream) {
            if (!inHeaders) links.emplace_back();
            inHeaders = true;
            Link& link = links.back();
            if (!link.known) {
                const size_t first = segments > 0 ? header[kHeaderBytes] : 0;
                body.resize(first);
                if (file.ReadAt(offset + kHeaderBytes + segments, body.data(), first) ==
                        static_cast<int64_t>(first) &&
                    DescribeStream(body.data(), first, &link)) {
                    link.known = true;
                    link.serial = serial;
                }
            }
        } else {
            inHeaders = false;
        }
        if (!links.empty() && links.back().known && links.back().serial == serial && granule >= 0 &&
            granule > links.back().lastGranule)
            links.back().lastGranule = granule;
        offset += kHeaderBytes + segments + bodyBytes;
    }
    result.links = static_cast<int>(links.size());
    int64_t total = 0;
    for (const Link& link : links) {
        if (!link.known || link.lastGranule < 0) return result;
        const int64_t samples = link.lastGranule > link.preSkip ? link.lastGranule - link.preSkip : 0;
        // A damaged granule may hold any figure; a day is more than any link lasts.
        const __int128 microseconds = static_cast<__int128>(samples) * 1000000 / link.rate;
        total += static_cast<int64_t>(std::min<__int128>(microseconds, kDayMicroseconds));
        if (total > kDayMicroseconds) total = kDayMicroseconds;
    }
    result.microseconds = total;
    return result;
}
