// No window system: the screen lives in memory only, and nothing comes from the host.
#include "platform/video/VideoBackend.h"

namespace platform {

namespace {

class HeadlessVideo final : public VideoBackend {
public:
    const char* Name() const override { return "headless"; }
    bool OpenWindow(int, int, const std::string&) override { return true; }
    void CloseWindow() override {}
    void SetVisible(bool) override {}
    void Raise() override {}
    void SetTitle(const std::string&) override {}
    void PumpEvents(VideoEvents&) override {}
    void Present(const uint16_t*, int, int, const RECT*, size_t) override {}
};

}  // namespace

std::unique_ptr<VideoBackend> CreateHeadlessBackend() {
    return std::make_unique<HeadlessVideo>();
}

}  // namespace platform
