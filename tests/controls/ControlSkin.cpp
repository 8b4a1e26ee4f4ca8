/*
 * Builds a skin on disk, loads it into the real application and lets a test draw one control at a
 * time into an off-screen frame of 16-bit pixels. The constructor writes the pictures and skin.xml
 * first, then creates the application, loads the skin and makes the frame, so Loaded must hold
 * before drawing or reading pixels. The line measurement and the scratch folder stand apart and
 * use none of this state.
 */
#include "tests/controls/ControlSkin.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/Paths.h"
#include "platform/gdi/Draw.h"

namespace fs = std::filesystem;

namespace skin {

// Red moves in steps of 8 and green in steps of 4, the finest a 565 pixel can hold. The pattern
// repeats every 16 columns and 64 rows, so (17, 65) gives red 16 and green 4, as (1, 1) does.
uint16_t BackgroundAt(int x, int y) {
    return Rgb565(uint8_t(8 + (x % 16) * 8), uint8_t((y % 64) * 4), 0x80);
}

}  // namespace skin

namespace {

// Widens each 565 channel with zero low bits, so packing the PNG pixel to 565 again gives the same
// value; white 0xFFFF becomes 248, 252, 248. Nothing is clipped here, so the rectangle must lie
// inside the image.
void Paint(PixelImage& image, int left, int top, int width, int height, uint16_t color) {
    const uint8_t r = uint8_t((color >> 11) << 3);
    const uint8_t g = uint8_t(((color >> 5) & 0x3F) << 2);
    const uint8_t b = uint8_t((color & 0x1F) << 3);
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            uint8_t* p = image.At(x, y);
            p[0] = r, p[1] = g, p[2] = b;
        }
    }
}

void WriteImages(const SkinFolder& folder) {
    PixelImage background(skin::kWidth, skin::kHeight, 3);
    for (int y = 0; y < skin::kHeight; ++y) {
        for (int x = 0; x < skin::kWidth; ++x) Paint(background, x, y, 1, 1, skin::BackgroundAt(x, y));
    }
    WritePng(folder.HostPath("bg.png"), background);

    PixelImage strip(125, 10, 3);
    for (int i = 0; i < 12; ++i) Paint(strip, 10 * i, 0, 10, 10, skin::Glyph(i));
    Paint(strip, 120, 0, 5, 10, skin::kStripRest);
    WritePng(folder.HostPath("glyphs.png"), strip);

    PixelImage parts(220, 120, 3);
    Paint(parts, 0, 0, 220, 120, skin::kKey);
    Paint(parts, 0, 0, 136, 6, skin::kBar);
    Paint(parts, 0, 6, 136, 6, skin::kFill);
    Paint(parts, 0, 12, 8, 12, skin::kThumb);
    Paint(parts, 8, 12, 8, 12, skin::kThumb2);
    Paint(parts, 0, 30, 200, 20, skin::kToolNormal);
    for (int i = 0; i < 5; ++i) Paint(parts, 20 + 40 * i, 50, 40, 20, skin::Hot(i));
    for (int i = 0; i < 6; ++i) Paint(parts, 20 * i, 80, 20, 10, skin::BatteryPicture(i));
    Paint(parts, 0, 100, 8, 16, skin::kListThumb);
    WritePng(folder.HostPath("parts.png"), parts);
}

// The index is the number that starts each picture attribute in the control XML. #FF00FF matches
// the sheet's 248, 0, 248 only as a 565 value, where both are 0xF81F.
std::string ImageElement(const SkinFolder& folder, int index, const std::string& file) {
    return "      <Image Index=\"" + std::to_string(index) + "\" Filename=\"" + folder.SkinName(file) +
           "\" TransparentColor=\"#FF00FF\"/>\n";
}

void Append(EventLog* log, const char* what) {
    log->events.emplace_back(what);
}

}  // namespace

// The comma runs Append, which returns nothing, and then yields 0. The cast is unchecked, so the
// context must be the EventLog given to Log.
int EventLog::Track(void* context, CControl*) {
    return Append(static_cast<EventLog*>(context), "track"), 0;
}
int EventLog::Change(void* context, CControl*) {
    return Append(static_cast<EventLog*>(context), "change"), 0;
}
int EventLog::Select(void* context, CControl*) {
    return Append(static_cast<EventLog*>(context), "select"), 0;
}
int EventLog::Activate(void* context, CControl*) {
    return Append(static_cast<EventLog*>(context), "activate"), 0;
}
int EventLog::Click(void* context, CControl*) {
    return Append(static_cast<EventLog*>(context), "click"), 0;
}

int EventLog::Count(const std::string& what) const {
    int n = 0;
    for (const std::string& e : events) n += e == what;
    return n;
}

ControlSkin::ControlSkin(const std::string& name, const std::string& controls) : folder_("controls_" + name) {
    // Overwrite is 0, so a video setting already in the environment wins. It is in place before
    // AppDriver is created below.
    setenv("CADENZA2_VIDEO", "headless", 0);
    WriteImages(folder_);
    folder_.WriteText("skin.xml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LatticeUI>\n"
                      "  <Application Width=\"320\" Height=\"240\" FPSInterval=\"10\">\n"
                      "    <Images>\n" +
                          ImageElement(folder_, 0, "bg.png") + ImageElement(folder_, 1, "glyphs.png") +
                          ImageElement(folder_, 2, "parts.png") +
                          "    </Images>\n"
                          "    <Window Rect=\"0,0,320,240\" Background=\"0,0,0,320,240\">\n" +
                          controls + "\n    </Window>\n  </Application>\n</LatticeUI>\n");
    driver_ = std::make_unique<AppDriver>();
    loaded_ = App() && App()->LoadSkin(folder_.SkinName16("skin.xml").c_str());
    if (SUCCEEDED(DirectDrawCreate(&directDraw_))) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = skin::kWidth;
        desc.dwHeight = skin::kHeight;
        if (FAILED(directDraw_->CreateSurface(&desc, &frame_))) frame_.reset();
    }
    if (!App())
        problem_ = "no application";
    else if (!loaded_)
        problem_ = "LoadSkin failed";
    else if (!frame_)
        problem_ = "no frame surface";
    // From here Loaded also vouches for the frame, which DrawFrame, At and ClearFrame use without
    // a null check.
    loaded_ = loaded_ && frame_;
    if (frame_) ClearFrame();
}

void ControlSkin::Log(EventLog* log) {
    App()->SetEventHandler(log, nullptr);
}

void ControlSkin::ClearFrame(uint16_t color) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(frame_->Lock(nullptr, &desc, DDLOCK_WRITEONLY, nullptr))) return;
    for (int y = 0; y < skin::kHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<unsigned char*>(desc.lpSurface) +
                                                ptrdiff_t{y} * desc.lPitch);
        for (int x = 0; x < skin::kWidth; ++x) row[x] = color;
    }
    frame_->Unlock(nullptr);
}

// Locks just the one pixel, so lpSurface points straight at it and no pitch is needed. A failed
// lock returns 0, the same as a black pixel.
uint16_t ControlSkin::At(int x, int y) const {
    const RECT one{x, y, x + 1, y + 1};
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(frame_->Lock(&one, &desc, 0, nullptr))) return 0;
    const uint16_t value = *static_cast<uint16_t*>(desc.lpSurface);
    frame_->Unlock(&one);
    return value;
}

// Clearing first means that a control which skips drawing gives false, even if it painted the
// frame before. The probe's right and bottom are exclusive, and paint outside it goes unnoticed.
bool ControlSkin::DrawFrame(CControl* control, const RECT& probe) {
    ClearFrame();
    control->Draw(frame_.get());
    for (int y = probe.top; y < probe.bottom; ++y) {
        for (int x = probe.left; x < probe.right; ++x) {
            if (At(x, y) != skin::kSentinel) return true;
        }
    }
    return false;
}

// Every message but the button release carries MK_LBUTTON, so a move sent here is a drag.
int ControlSkin::Mouse(CControl* control, UINT message, int x, int y) {
    const POINT point{x, y};
    return control->OnMouse(message, message == WM_LBUTTONUP ? 0u : static_cast<UINT>(MK_LBUTTON), &point);
}

int MeasureLineHeight(int points) {
    std::unique_ptr<DirectDraw> directDraw;
    std::unique_ptr<DisplaySurface> surface;
    if (FAILED(DirectDrawCreate(&directDraw))) return -1;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 16;
    desc.dwHeight = 16;
    if (FAILED(directDraw->CreateSurface(&desc, &surface))) return -1;
    LOGFONTW logFont{};
    // A negative height asks for the character height rather than the cell height; 9 points give
    // -12.
    logFont.lfHeight = -MulDiv(points, 96, 72);
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = nullptr;
    surface->GetDC(&dc);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT extent{0, 0, 2, 2};
    DrawTextW(dc, u"\u963F", -1, &extent, DT_CALCRECT);
    SelectObject(dc, previous);
    surface->ReleaseDC(dc);
    DeleteObject(font);
    return extent.bottom - extent.top;
}

ScratchFolder::ScratchFolder(const std::string& name) : host(ProgramFolder() + "/ctltest/" + name) {
    fs::remove_all(host);
    fs::create_directories(host);
    system = SystemPathOf(host);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A folder gets its owner rights back in the loop body, before the increment steps into it, so
    // a folder that a test has locked can still be walked and removed.
    for (auto it = fs::recursive_directory_iterator(host, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Setting permissions follows links, so links are skipped: the target may lie outside this
        // folder.
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(host, ignored);
}

void ScratchFolder::File(const std::string& relative) const {
    const fs::path path = fs::path(host) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

void ScratchFolder::Folder(const std::string& relative) const {
    fs::create_directories(fs::path(host) / relative);
}

// The target is stored as given, so a relative one resolves from the link's own folder. Unlike
// File and Folder, this creates no parents.
void ScratchFolder::Link(const std::string& relative, const std::string& target) const {
    fs::create_directory_symlink(target, fs::path(host) / relative);
}
