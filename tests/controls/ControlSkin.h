// Test skins for the skin controls: a 320 x 240 window over a known background pattern,
// PNG pictures written at test time (glyph strip, slider, toolbar, battery and list
// thumb parts, each in a colour of its own), control elements given by the test, the real
// application loading it headless, and an off-screen frame to draw controls into one
// frame at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "tests/support/AppDriver.h"
#include "tests/support/SkinFixture.h"

namespace skin {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Background: r = 8 + (x % 16) * 8, g = (y % 64) * 4, b = 0x80. Its red is never 0 and
// its blue never full, so no picture colour below can be mistaken for it.
uint16_t BackgroundAt(int x, int y);

// Glyph i of the LED strip (image 1, 125 x 10; columns 120 to 124 are white).
constexpr uint16_t Glyph(int i) {
    return Rgb565(uint8_t(16 * (i + 1)), 252, 0);
}
constexpr uint16_t kStripRest = Rgb565(248, 252, 248);

// Image 2, the parts sheet (220 x 120, key colour where nothing is drawn).
constexpr uint16_t kBar = Rgb565(0, 0, 248);          // 136 x 6 at (0, 0)
constexpr uint16_t kFill = Rgb565(248, 0, 0);         // 136 x 6 at (0, 6)
constexpr uint16_t kThumb = Rgb565(248, 248, 0);      // 8 x 12 at (0, 12)
constexpr uint16_t kThumb2 = Rgb565(0, 248, 248);     // 8 x 12 at (8, 12)
constexpr uint16_t kToolNormal = Rgb565(64, 64, 64);  // 200 x 20 at (0, 30)
// The hot row: 200 x 20 at (20, 50), button column i of 40 pixels in its own colour.
constexpr uint16_t Hot(int i) {
    return Rgb565(248, uint8_t(40 * i), 248);
}
// Battery pictures 20 x 10 at (20 i, 80): levels 0 to 4, then the critical picture (i 5).
constexpr uint16_t BatteryPicture(int i) {
    return Rgb565(uint8_t(40 * i), 128, 248);
}
constexpr uint16_t kListThumb = Rgb565(248, 128, 0);  // 8 x 16 at (0, 100)

constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kSentinel = Rgb565(8, 8, 8);  // frame filling that no control paints

}  // namespace skin

// Collects control events in order, as a host would: the application's host context.
struct EventLog {
    std::vector<std::string> events;
    // Handlers that append "<what>" to the log given as host context.
    static int Track(void* context, CControl*);
    static int Change(void* context, CControl*);
    static int Select(void* context, CControl*);
    static int Activate(void* context, CControl*);
    static int Click(void* context, CControl*);
    int Count(const std::string& what) const;
};

class ControlSkin {
public:
    // name: folder below the program's folder; controls: elements inside "Window".
    ControlSkin(const std::string& name, const std::string& controls);

    bool Loaded() const { return loaded_; }
    // What failed when Loaded is false.
    const std::string& Problem() const { return problem_; }
    CLTUI2Application* App() const { return driver_->App(); }
    AppDriver& Driver() { return *driver_; }
    template <class Interface>
    Interface* Find(const char16_t* name) const {
        return static_cast<Interface*>(App()->FindControl(name));
    }
    // Makes log the host context of every control event.
    void Log(EventLog* log);

    // The frame controls are drawn into, filled with the sentinel colour.
    DisplaySurface* Frame() const { return frame_.get(); }
    void ClearFrame(uint16_t color = skin::kSentinel);
    uint16_t At(int x, int y) const;
    // One frame of control: the frame is cleared first; true when the control painted.
    bool DrawFrame(CControl* control, const RECT& probe);

    // Pointer input straight to a control, as the scene routes it.
    static int Mouse(CControl* control, UINT message, int x, int y);

    const SkinFolder& Folder() const { return folder_; }

private:
    SkinFolder folder_;
    std::unique_ptr<AppDriver> driver_;
    std::unique_ptr<DirectDraw> directDraw_;
    std::unique_ptr<DisplaySurface> frame_;
    bool loaded_ = false;
    std::string problem_;
};

// The height of one line of the controls' font (the default face) at points, measured
// with the platform's text layout the way a control measures it: U+963F with DT_CALCRECT.
int MeasureLineHeight(int points);

// An empty folder for file and folder fixtures, below the program's folder: its host path
// and its system path.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    std::string host;
    std::u16string system;
    // Creates a file or folder (with parents) at a path relative to the folder.
    void File(const std::string& relative) const;
    void Folder(const std::string& relative) const;
    void Link(const std::string& relative, const std::string& target) const;
};
