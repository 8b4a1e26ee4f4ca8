// The output level of each position of the "Volume" slider. The curve rises steeply and
// then flattens, so the upper half of the slider fine-tunes a loud level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kVolumeSteps = 68;  // slider range 0..68

constexpr std::array<uint16_t, kVolumeSteps + 1> VolumeCurve = {
    0,     400,   9461,  17261, 23976, 29757, 34734, 39019, 42707, 45883, 48617, 50970, 52996, 54740,
    56242, 57535, 58647, 59605, 60430, 61140, 61752, 62278, 62731, 63121, 63457, 63746, 63994, 64209,
    64393, 64552, 64689, 64806, 64908, 64995, 65070, 65135, 65190, 65238, 65279, 65315, 65345, 65372,
    65394, 65414, 65431, 65445, 65457, 65468, 65477, 65485, 65492, 65498, 65503, 65508, 65511, 65515,
    65517, 65520, 65522, 65524, 65525, 65526, 65527, 65528, 65529, 65530, 65531, 65532, 65533,
};

// The wave output's volume value for a slider position: the same level on the left (low
// 16 bits) and right (high 16 bits) channel. Positions outside the range are clamped.
constexpr uint32_t StereoVolumeOf(int position) {
    const int p = position < 0 ? 0 : (position > kVolumeSteps ? kVolumeSteps : position);
    const uint32_t level = VolumeCurve[static_cast<size_t>(p)];
    return level | (level << 16);
}
