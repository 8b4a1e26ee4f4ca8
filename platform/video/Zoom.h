// Where the screen's picture lies in a host window or display that is larger than it:
// zoom factors, the picture's rectangle, and window pixels mapped back to screen pixels.
// Internal to the platform library; no SDL here, so the arithmetic is tested alone.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The picture's place in the host area, in host pixels.
struct ZoomLayout {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest whole zoom at which width x height fits inside the area and covers at most
// half of it; at least 1.
int AutoZoom(int width, int height, int areaWidth, int areaHeight);

// The picture zoomed by a whole factor (the largest that fits, at least 1 unless even 1
// does not fit, in which case it is shrunk to fit) or by the largest factor of any size
// (anyFactor), aspect kept, centred in the area.
ZoomLayout FitInArea(int width, int height, int areaWidth, int areaHeight, bool anyFactor);

// The screen pixel shown at host pixel (hx, hy); false on the border around the picture.
bool HostToScreen(const ZoomLayout& layout, int width, int height, int hx, int hy, int* sx, int* sy);

// Nearest-neighbour zoom of the screen rectangle [left, right) x [top, bottom) of an RGB565
// picture into a picture of layout.width x layout.height (its own pitch in pixels). Writes
// exactly the target pixels whose source lies in the rectangle; returns them as
// [*outLeft, *outRight) x [*outTop, *outBottom) in the target.
class NearestZoom {
public:
    void SetUp(int width, int height, const ZoomLayout& layout);
    void Copy(const unsigned short* source, int left, int top, int right, int bottom, unsigned short* target,
              int targetPitch, int* outLeft, int* outTop, int* outRight, int* outBottom) const;

private:
    // First target column (row) whose source is column (row) i; one entry past the end.
    int Start(const std::vector<int>& starts, int i) const { return starts[static_cast<std::size_t>(i)]; }

    int width_ = 0;
    int height_ = 0;
    ZoomLayout layout_;
    std::vector<int> columnStarts_;
    std::vector<int> rowStarts_;
    std::vector<int> sourceColumn_;
};

}  // namespace platform
