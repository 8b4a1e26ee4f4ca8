// The application driven for real in this process, headless: skins of our own on disk,
// pointer messages through the window procedure and the scene, frames paced by the
// frame timer, and the screen as presented.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"
#include "tests/support/AppDriver.h"
#include "tests/ui/BasicSkin.h"

namespace {

using Events = std::vector<std::string>;

struct Headless : ::testing::Environment {
    void SetUp() override { setenv("CADENZA2_VIDEO", "headless", 1); }
};
const auto* const kHeadless = ::testing::AddGlobalTestEnvironment(new Headless);

SkinButton RectOf(CControl* control) {
    const RECT* r = control->GetRect();
    return SkinButton{u"", r->left, r->top, r->right, r->bottom};
}

// Pixels of screen inside rect that differ from expected.
int Mismatches(const Screen565& screen, const std::vector<uint16_t>& expected, const SkinButton& rect) {
    if (screen.width != BasicSkin::kWidth || screen.height != BasicSkin::kHeight) return -1;
    int count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, BasicSkin::kHeight); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, BasicSkin::kWidth); ++x) {
            if (screen.At(x, y) != expected[size_t(y) * BasicSkin::kWidth + x]) ++count;
        }
    }
    return count;
}
const SkinButton kWholeScreen{u"", 0, 0, BasicSkin::kWidth, BasicSkin::kHeight};

// The expected screen with some buttons showing another picture of the strip
// (source x 40: down, 80: disabled) or hidden under a full frame (-1).
std::vector<uint16_t> ExpectWith(const BasicSkin& skin, const std::map<std::u16string, int>& looks) {
    std::vector<uint16_t> screen = skin.ExpectedScreen();
    for (const auto& [name, sourceX] : looks) {
        for (const SkinButton& b : BasicSkin::Buttons()) {
            if (b.name != name) continue;
            for (int y = b.top; y < b.bottom; ++y) {
                for (int x = b.left; x < b.right; ++x)
                    screen[size_t(y) * BasicSkin::kWidth + x] = skin.BackgroundAt(x, y);
            }
            if (sourceX >= 0) skin.ComposeImage(screen, 1, sourceX, 0, b);
        }
    }
    return screen;
}

const SkinButton kPlay{u"Play", 20, 20, 60, 50};
const SkinButton kStop{u"Stop", 80, 20, 120, 50};

TEST(ShellScreen, FirstFrameShowsEveryImageKindPixelForPixel) {
    BasicSkin skin("screen");
    AppDriver driver;
    ASSERT_TRUE(driver.App()->LoadSkin(skin.SkinFile().c_str()));
    Screen565 screen;
    uint64_t firstPixels = 0;
    ASSERT_TRUE(driver.RunSteps({[&] {
        firstPixels = driver.PixelsSinceLastStep();
        screen = CaptureScreen(skin.Folder().HostPath("shot.png"));
    }}));
    // The first frame presents the whole window once, and nothing more follows.
    EXPECT_EQ(firstPixels, uint64_t{BasicSkin::kWidth} * BasicSkin::kHeight);
    EXPECT_EQ(GetPresentStats().lastRects, 0u);
    const std::vector<uint16_t> expected = skin.ExpectedScreen();
    EXPECT_EQ(Mismatches(screen, expected, kWholeScreen), 0);
    for (const SkinButton& b : BasicSkin::Buttons()) {
        EXPECT_EQ(Mismatches(screen, expected, b), 0)
            << "button " << std::string(b.name.begin(), b.name.end());
    }
}

TEST(ShellPointer, PressMovesAndReleaseBelongToThePressedControl) {
    BasicSkin skin("pointer");
    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    d.RecordClicks(u"Play");
    d.RecordClicks(u"Stop");
    d.RecordLabelClicks(u"Left");
    CControl* play = d.App()->FindControl(u"Play");
    CControl* stop = d.App()->FindControl(u"Stop");
    ASSERT_TRUE(play && stop);
    ASSERT_TRUE(d.RunSteps({
        [&] {  // press Play, move onto Stop, release there
            d.Post(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
            d.Post(WM_MOUSEMOVE, 100, 30, MK_LBUTTON);
            d.Post(WM_LBUTTONUP, 100, 30);
        },
        [&] {
            EXPECT_EQ(d.events, Events{"click Play"});
            d.events.clear();
            d.Post(WM_LBUTTONUP, 100, 30);  // a release without a press reaches nobody
        },
        [&] {
            EXPECT_EQ(d.events, Events{});
            // A button takes a double click as a press, so the second of two quick taps
            // clicks it too. A control that ignores double clicks (a label acts on the
            // release) gets no capture from one, and the release after it reaches nobody.
            d.Post(WM_LBUTTONDBLCLK, 100, 30, MK_LBUTTON);
            d.Post(WM_LBUTTONUP, 100, 30);
            d.Post(WM_LBUTTONDBLCLK, 20, 120, MK_LBUTTON);
            d.Post(WM_LBUTTONUP, 20, 120);
        },
        [&] {
            EXPECT_EQ(d.events, Events{"click Stop"});
            d.events.clear();
            // A press where no control is sets no capture either.
            d.Post(WM_LBUTTONDOWN, 300, 230, MK_LBUTTON);
            d.Post(WM_MOUSEMOVE, 30, 30, MK_LBUTTON);
            d.Post(WM_LBUTTONUP, 30, 30);
        },
        [&] {
            EXPECT_EQ(d.events, Events{});
            d.Post(WM_LBUTTONDOWN, 100, 30, MK_LBUTTON);
        },
        [&] {  // hidden while held: the release still reaches it
            stop->SetVisible(0);
            d.Post(WM_LBUTTONUP, 5, 5);
        },
        [&] {
            EXPECT_EQ(d.events, Events{"click Stop"});
            d.events.clear();
            stop->SetVisible(1);
            d.Post(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
        },
        [&] {  // disabled while held: the release is ignored, and the capture ends with it
            play->SetEnabled(0);
            d.Post(WM_LBUTTONUP, 30, 30);
        },
        [&] {
            EXPECT_EQ(d.events, Events{});
            play->SetEnabled(1);
            d.Tap(100, 30);
            d.Tap(60, 50);  // the right and bottom edges are inside
            d.Tap(61, 51);
        },
        [&] {
            EXPECT_EQ(d.events, (Events{"click Stop", "click Play"}));
            d.events.clear();
            // A press whose release never came keeps the capture: the next tap elsewhere
            // ends it on the pressed control.
            d.Post(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
            d.Tap(100, 30);
        },
        [&] { EXPECT_EQ(d.events, Events{"click Play"}); },
    }));
}

TEST(ShellPointer, OverlappingControlsDrawAndHitInKeyOrder) {
    // "Pause" hashes below "Play": it is hit first and drawn first, so it lies underneath.
    ASSERT_LT(NameHash(u"Pause"), NameHash(u"Play"));
    BasicSkin skin("overlap",
                   "      <Button Name=\"Pause\" Rect=\"20,20,60,50\" NormalImage=\"1,80,0,120,30\"/>\n");
    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    d.RecordClicks(u"Play");
    d.RecordClicks(u"Pause");
    Screen565 screen, afterTap;
    uint64_t tapPixels = 0;
    ASSERT_TRUE(d.RunSteps({[&] {
                                screen = CaptureScreen(skin.Folder().HostPath("shot.png"));
                                d.Tap(30, 30);
                            },
                            [&] {
                                tapPixels = d.PixelsSinceLastStep();
                                afterTap = CaptureScreen(skin.Folder().HostPath("tap.png"));
                            }}));
    EXPECT_EQ(d.events, Events{"click Pause"});
    EXPECT_EQ(Mismatches(screen, skin.ExpectedScreen(), kPlay), 0);
    // Only the tapped control redraws: it restores the background under itself and covers
    // its neighbour, which is not drawn again.
    EXPECT_EQ(tapPixels, 1200u);
    EXPECT_EQ(Mismatches(afterTap, ExpectWith(skin, {{u"Play", 80}}), kWholeScreen), 0);
}

TEST(ShellButton, LooksToggleAndDisabling) {
    BasicSkin skin("looks");
    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    auto* play = static_cast<IButton*>(d.App()->FindControl(u"Play"));
    auto* stop = static_cast<IButton*>(d.App()->FindControl(u"Stop"));
    CControl* alpha = d.App()->FindControl(u"Alpha");
    ASSERT_TRUE(play && stop && alpha);
    stop->SetClickHandler([](void* context, CControl* control) {
        static_cast<AppDriver*>(context)->latchedSeenInHandler = static_cast<IButton*>(control)->IsLatched();
        return 0;
    });
    const std::string shot = skin.Folder().HostPath("shot.png");
    auto screenIs = [&](const std::map<std::u16string, int>& looks) {
        return Mismatches(CaptureScreen(shot), ExpectWith(skin, looks), kWholeScreen);
    };
    const uint64_t buttonArea = 40 * 30;
    ASSERT_TRUE(d.RunSteps({
        [&] { d.Post(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON); },
        [&] {
            EXPECT_EQ(screenIs({{u"Play", 40}}), 0) << "pressed";
            EXPECT_EQ(d.PixelsSinceLastStep(), buttonArea);
            d.Post(WM_LBUTTONUP, 30, 30);
        },
        [&] {
            EXPECT_EQ(screenIs({}), 0) << "released";
            stop->SetToggle(1);
            d.Tap(100, 30);
        },
        [&] {
            EXPECT_EQ(d.latchedSeenInHandler, 1);
            EXPECT_EQ(stop->IsLatched(), 1);
            EXPECT_EQ(screenIs({{u"Stop", 40}}), 0) << "latched";
            stop->SetEnabled(0);
        },
        [&] {
            EXPECT_EQ(screenIs({{u"Stop", 80}}), 0) << "disabled";
            stop->SetEnabled(1);
        },
        [&] {
            EXPECT_EQ(screenIs({{u"Stop", 40}}), 0) << "enabled again, still latched";
            d.Tap(100, 30);
        },
        [&] {
            EXPECT_EQ(d.latchedSeenInHandler, 0);
            EXPECT_EQ(screenIs({}), 0) << "unlatched";
            stop->SetLatched(1);
            play->SetLatched(1);  // not a toggle button: nothing happens
        },
        [&] {
            EXPECT_EQ(play->IsLatched(), 0);
            EXPECT_EQ(stop->IsLatched(), 1);
            EXPECT_EQ(d.PixelsSinceLastStep(), buttonArea) << "only Stop changed";
            EXPECT_EQ(screenIs({{u"Stop", 40}}), 0);
            stop->SetVisible(0);
            alpha->SetEnabled(0);
        },
        [&] {
            // Hiding erases nothing; a button without a disable picture shows the block of
            // image 0 at its top left corner when disabled.
            EXPECT_EQ(d.PixelsSinceLastStep(), uint64_t{20 * 20});
            std::vector<uint16_t> expected = ExpectWith(skin, {{u"Stop", 40}});
            const SkinButton alphaRect{u"Alpha", 140, 20, 160, 40};
            for (int y = 20; y < 40; ++y) {
                for (int x = 140; x < 160; ++x) {
                    expected[size_t(y) * BasicSkin::kWidth + x] = skin.BackgroundAt(x - 140, y - 20);
                }
            }
            EXPECT_EQ(Mismatches(CaptureScreen(shot), expected, kWholeScreen), 0);
            d.latchedSeenInHandler = -1;
            d.Tap(100, 30);  // hidden: not hit
            d.Tap(150, 30);  // disabled: not hit
        },
        [&] { EXPECT_EQ(d.latchedSeenInHandler, -1) << "no click reached Stop"; },
    }));
}

TEST(ShellPresentation, DirtyRectanglesAndFullFramesAfterActivation) {
    BasicSkin skin("present");
    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    CControl* play = d.App()->FindControl(u"Play");
    CControl* stop = d.App()->FindControl(u"Stop");
    CControl* alpha = d.App()->FindControl(u"Alpha");
    ASSERT_TRUE(play && stop && alpha);
    const uint64_t fullFrame = uint64_t{BasicSkin::kWidth} * BasicSkin::kHeight;
    Screen565 afterShow;
    ASSERT_TRUE(d.RunSteps({
                               [&] {
                                   EXPECT_EQ(d.PixelsSinceLastStep(), fullFrame);
                                   play->Invalidate();
                                   stop->Invalidate();
                                   alpha->Invalidate();
                               },
                               [&] {
                                   EXPECT_EQ(d.PixelsSinceLastStep(), uint64_t{1200 + 1200 + 400});
                                   EXPECT_GE(d.PresentsSinceLastStep(), 2u);
                                   EXPECT_EQ(GetPresentStats().lastRects, 0u)
                                       << "an idle frame presents nothing";
                                   d.App()->Minimize();
                                   play->SetVisible(0);
                               },
                               [&] {
                                   EXPECT_FALSE(IsWindowVisible(d.App()->GetWindow()));
                                   EXPECT_EQ(d.PresentsSinceLastStep(), 0u) << "a hidden window is not drawn";
                                   // A second start asks this one to show itself.
                                   EXPECT_EQ(CreateApplication(nullptr, d.ShowEventName().c_str()), nullptr);
                               },
                               [&] {
                                   EXPECT_TRUE(IsWindowVisible(d.App()->GetWindow()));
                                   EXPECT_EQ(GetForegroundWindow(), d.App()->GetWindow());
                                   EXPECT_EQ(d.PixelsSinceLastStep(), fullFrame);
                                   afterShow = CaptureScreen(skin.Folder().HostPath("shot.png"));
                               },
                           },
                           800));
    // The full frame restored the background where the hidden button was.
    EXPECT_EQ(Mismatches(afterShow, ExpectWith(skin, {{u"Play", -1}}), kWholeScreen), 0);
}

// Yellow text pixels of a label: bounding box and the bands of rows holding them.
struct TextShape {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int bands = 0;
    int outside = 0;  // yellow pixels outside every label
};

TextShape ShapeIn(const Screen565& screen, const SkinButton& r) {
    TextShape shape;
    bool previousRow = false;
    for (int y = r.top; y < r.bottom; ++y) {
        bool row = false;
        for (int x = r.left; x < r.right; ++x) {
            if (screen.At(x, y) != BasicSkin::kYellow) continue;
            row = true;
            shape.minX = std::min(shape.minX, x), shape.maxX = std::max(shape.maxX, x);
            shape.minY = std::min(shape.minY, y), shape.maxY = std::max(shape.maxY, y);
        }
        if (row && !previousRow) ++shape.bands;
        previousRow = row;
    }
    return shape;
}

TEST(ShellLabel, TwoLinesTopAlignedAndEachAlignment) {
    BasicSkin skin("labels");
    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    const char16_t* names[] = {u"Left", u"Center", u"Right", u"Lower"};
    std::vector<SkinButton> rects;
    for (const char16_t* name : names) {
        auto* label = static_cast<ILabel*>(d.App()->FindControl(name));
        ASSERT_NE(label, nullptr);
        label->SetText(u"AB\r\nCD");
        EXPECT_EQ(std::u16string(label->GetText()), u"AB\r\nCD");
        rects.push_back(RectOf(label));
    }
    d.RecordLabelClicks(u"Left");
    auto* left = static_cast<ILabel*>(d.App()->FindControl(u"Left"));
    Screen565 text, cleared;
    ASSERT_TRUE(d.RunSteps({
        [&] {
            text = CaptureScreen(skin.Folder().HostPath("text.png"));
            d.Post(WM_LBUTTONDOWN, 20, 110, MK_LBUTTON);  // press the label, release elsewhere
            d.Post(WM_LBUTTONUP, 300, 230);
        },
        [&] { left->SetText(u""); },
        [&] { cleared = CaptureScreen(skin.Folder().HostPath("cleared.png")); },
    }));
    EXPECT_EQ(d.events, Events{"click Left"});
    ASSERT_EQ(text.width, BasicSkin::kWidth);

    std::vector<TextShape> shapes;
    for (const SkinButton& r : rects) shapes.push_back(ShapeIn(text, r));
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes[i].bands, 2) << "two lines";
        // "Middle" and "Bottom" have no effect on text with line breaks: it starts at the top.
        EXPECT_LE(shapes[i].minY - rects[i].top, 5);
        EXPECT_GT(rects[i].bottom - shapes[i].maxY, 8);
    }
    const int widthCenter = rects[1].left + rects[1].right;  // twice the centre
    EXPECT_LE(shapes[0].minX - rects[0].left, 2) << "left";
    EXPECT_LE(std::abs(shapes[1].minX + shapes[1].maxX - widthCenter), 4) << "centre";
    EXPECT_LE(rects[2].right - 1 - shapes[2].maxX, 2) << "right";
    EXPECT_LE(shapes[3].minX - rects[3].left, 2) << "\"center\" in lower case is left";
    EXPECT_GT(shapes[1].minX - rects[1].left, 30);

    // An empty text leaves only the background.
    EXPECT_EQ(Mismatches(cleared, skin.ExpectedScreen(), rects[0]), 0);
}

int32_t CountingHandler(void* context, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* seen = static_cast<std::vector<std::string>*>(context);
    seen->push_back(std::to_string(message) + ":" + std::to_string(wParam) + ":" + std::to_string(lParam));
    return message != WM_USER + 2;  // 1026 is left to the default processing
}

TEST(ShellContract, LookupHandlersAndReferenceCount) {
    BasicSkin skin("contract",
                   "      <Label Rect=\"250,200,300,220\"/>\n"
                   "      <Button Rect=\"1,1,5,5\"/>\n"
                   "      <Button Name=\"Play\" Rect=\"1,1,5,5\"/>\n"
                   "      <button Name=\"Lowercase\" Rect=\"1,1,5,5\"/>\n"
                   "      <Group><Button Name=\"Nested\" Rect=\"1,1,5,5\"/></Group>\n"
                   "      <Label Name=\"NoRect\"/>\n"
                   "      <Button Name=\"Line\" Rect=\"300,100,300,120\"/>\n");
    CLTUI2Application* app = CreateApplication(nullptr, Utf8ToUtf16(UniqueEventName("contract")).c_str());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetWindow(), nullptr);
    EXPECT_EQ(app->FindControl(u"Play"), nullptr);
    std::vector<std::string> first, second;
    app->SetEventHandler(&first, &CountingHandler);
    app->SetEventHandler(&second, &CountingHandler);
    ASSERT_TRUE(app->LoadSkin(skin.SkinFile().c_str()));
    HWND window = app->GetWindow();
    ASSERT_NE(window, nullptr);

    // Names are found through their hash: "Pl`\u00FC" hashes like "Play".
    CControl* play = app->FindControl(u"Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(NameHash(u"Pl`\u00FC"), NameHash(u"Play"));
    EXPECT_EQ(app->FindControl(u"Pl`\u00FC"), play);
    EXPECT_EQ(play->GetRect()->left, 20) << "the first of two equal names stays";
    CControl* unnamed = app->FindControl(u"");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetRect()->left, 250) << "the first control without a name";
    EXPECT_EQ(app->FindControl(u"Lowercase"), nullptr);
    EXPECT_EQ(app->FindControl(u"Nested"), nullptr);
    EXPECT_EQ(app->FindControl(u"Missing"), nullptr);
    CControl* noRect = app->FindControl(u"NoRect");
    ASSERT_NE(noRect, nullptr);
    EXPECT_EQ(noRect->IsVisible(), 0) << "no rectangle, not visible";
    CControl* line = app->FindControl(u"Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->IsVisible(), 1) << "zero width is not inverted";
    const POINT onLine{300, 110}, besideLine{301, 110};
    EXPECT_EQ(line->HitTest(&onLine), line);
    EXPECT_EQ(line->HitTest(&besideLine), nullptr);

    // Messages from 1024 reach the last handler with the last context; lower ones never do.
    EXPECT_EQ(SendMessageW(window, WM_USER + 1, 7, 8), 0);
    EXPECT_EQ(SendMessageW(window, WM_USER + 2, 0, 0), 0);
    SendMessageW(window, WM_USER - 1, 0, 0);
    EXPECT_EQ(first, std::vector<std::string>{});
    EXPECT_EQ(second, (std::vector<std::string>{"1025:7:8", "1026:0:0"}));

    // Control handlers get the context of the moment too.
    static void* clickContext = nullptr;
    static_cast<IButton*>(play)->SetClickHandler([](void* context, CControl*) {
        clickContext = context;
        return 0;
    });
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    app->SetEventHandler(&first, nullptr);
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_EQ(clickContext, &first);
    SendMessageW(window, WM_USER + 3, 0, 0);  // no handler: default processing
    EXPECT_EQ(first, std::vector<std::string>{});

    EXPECT_EQ(app->AddRef(), 2);
    EXPECT_EQ(app->Release(), 1);
    EXPECT_EQ(app->Release(), 0);
    // The window outlives the object; its messages no longer reach it.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    SendMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(second.size(), 2u);
}

// Skins that must not load: nothing is built, no window is made.
TEST(ShellBadInput, BrokenSkinFilesLoadNothing) {
    const std::map<std::string, std::string> skins = {
        {"missing", ""},
        {"malformed", "<LatticeUI><Application Width=\"320\" Height=\"240\"><Window>"},
        {"wrongroot", "<Skin><Application Width=\"320\" Height=\"240\"/></Skin>"},
        {"noapplication", "<LatticeUI><Window Rect=\"0,0,1,1\"/></LatticeUI>"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& [name, text] : skins) {
        SCOPED_TRACE(name);
        SkinFolder folder("bad_" + name);
        if (name != "missing") folder.WriteText("skin.xml", text);
        AppDriver d;
        ASSERT_NE(d.App(), nullptr);
        EXPECT_FALSE(d.App()->LoadSkin(folder.SkinName16("skin.xml").c_str()));
        EXPECT_EQ(d.App()->GetWindow(), nullptr);
        EXPECT_EQ(d.App()->FindControl(u""), nullptr);
    }
}

TEST(ShellBadInput, WindowBeforeImagesBuildsNoControls) {
    SkinFolder folder("windowfirst");
    folder.WriteText("skin.xml",
                     "<LatticeUI><Application Width=\"320\" Height=\"240\" FPSInterval=\"10\">"
                     "<Window><Button Name=\"Play\" Rect=\"1,1,9,9\"/></Window>"
                     "<Images/></Application></LatticeUI>");
    AppDriver d;
    EXPECT_TRUE(d.App()->LoadSkin(folder.SkinName16("skin.xml").c_str()));
    EXPECT_NE(d.App()->GetWindow(), nullptr);
    EXPECT_EQ(d.App()->FindControl(u"Play"), nullptr);
}

TEST(ShellBadInput, BrokenImagesAndAbsurdValuesDrawSafely) {
    // Images 1 to 4 replaced by a missing file, a text file, a truncated PNG and a huge
    // header-only PNG; controls with rectangles and image references far out of range.
    const std::string extra =
        "      <Button Name=\"Missing\" Rect=\"250,60,270,80\" NormalImage=\"7,0,0,20,20\"/>\n"
        "      <Button Name=\"Text\" Rect=\"250,90,270,110\" NormalImage=\"8,0,0,20,20\"/>\n"
        "      <Button Name=\"Truncated\" Rect=\"280,60,300,80\" NormalImage=\"9,0,0,20,20\"/>\n"
        "      <Button Name=\"Huge\" Rect=\"280,90,300,110\" NormalImage=\"10,0,0,20,20\"/>\n"
        "      <Button Name=\"FarOff\" Rect=\"100000,100000,100200,100200\" NormalImage=\"1,0,0,1,1\"/>\n"
        "      <Button Name=\"Inverted\" Rect=\"300,230,250,200\" NormalImage=\"1,0,0,1,1\"/>\n"
        "      <Button Name=\"Corner\" Rect=\"-10,-10,30,15\" NormalImage=\"1,0,0,1,1\"/>\n"
        "      <Button Name=\"Wide\" Rect=\"-2147483648,228,2147483647,229\" NormalImage=\"1,0,0\"/>\n"
        "      <Button Name=\"RefHigh\" Rect=\"250,120,270,140\" NormalImage=\"1,2147483600,2147483600,5,5\"/>\n"
        "      <Button Name=\"RefLow\" Rect=\"280,120,300,140\" NormalImage=\"1,-2147483648,-2147483648\"/>\n"
        "      <Button Name=\"RefNone\" Rect=\"250,180,270,200\" NormalImage=\"99999999999\"/>\n"
        "      <Label Name=\"Size0\" Rect=\"10,200,60,220\" Color=\"#FFFF00\" FontSize=\"0\"/>\n"
        "      <Label Name=\"Size1000\" Rect=\"70,200,120,220\" Color=\"#FFFF00\" FontSize=\"1000\"/>\n"
        "      <Label Name=\"SizeNegative\" Rect=\"130,200,180,220\" Color=\"#FFFF00\" FontSize=\"-9\"/>\n"
        "      <Label Name=\"SizeHuge\" Rect=\"190,200,240,220\" Color=\"#FFFF00\" FontSize=\"99999999999\"/>\n"
        "      <Label Name=\"TooWide\" Rect=\"0,0,40000,10\" Color=\"#FFFF00\"/>\n"
        "      <Button Name=\"One\" Rect=\"300,0,310,10\" NormalImage=\"11,0,0\"/>\n";
    BasicSkin skin("absurd", extra);
    // The extra images: appended to the skin's list by rewriting the file.
    const SkinFolder& folder = skin.Folder();
    folder.WriteText("text.png", "not a picture at all");
    std::vector<uint8_t> strip = ReadHostFile(folder.HostPath("strip.png"));
    strip.resize(strip.size() * 6 / 10);
    folder.WriteBytes("truncated.png", strip);
    RawPng huge;  // an enormous image that ends after its header
    huge.width = huge.height = 100000;
    huge.colorType = PNG_COLOR_TYPE_RGB;
    WritePng(folder.HostPath("huge.png"), huge);
    PixelImage one(1, 1, 3);
    one.At(0, 0)[0] = 248;
    WritePng(folder.HostPath("one.png"), one);
    const std::vector<uint8_t> original = ReadHostFile(folder.HostPath("skin.xml"));
    std::string xml(original.begin(), original.end());
    std::string images;
    const char* files[] = {"nothere.png", "text.png", "truncated.png", "huge.png"};
    for (int i = 0; i < 4; ++i) {
        images += "      <Image Index=\"" + std::to_string(7 + i) + "\" Filename=\"" +
                  folder.SkinName(files[i]) + "\" TransparentColor=\"#FF00FF\"/>\n";
    }
    images += "      <Image Index=\"11\" Filename=\"" + folder.SkinName("one.png") + "\"/>\n";
    // A repeated index keeps the first image.
    images += "      <Image Index=\"1\" Filename=\"" + folder.SkinName("bg.png") + "\"/>\n";
    xml.insert(xml.find("    </Images>"), images);
    folder.WriteText("skin.xml", xml);

    AppDriver d;
    ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    for (const char16_t* name : {u"Size0", u"Size1000", u"SizeNegative", u"SizeHuge", u"TooWide"}) {
        auto* label = static_cast<ILabel*>(d.App()->FindControl(name));
        ASSERT_NE(label, nullptr);
        label->SetText(u"Wg\r\nWg");
    }
    EXPECT_EQ(d.App()->FindControl(u"Inverted")->IsVisible(), 0);
    EXPECT_EQ(d.App()->FindControl(u"TooWide")->IsVisible(), 0) << "no surface that wide";
    d.App()->FindControl(u"TooWide")->SetVisible(1);  // shown anyway: still nothing to draw
    Screen565 screen;
    ASSERT_TRUE(d.RunSteps({[&] {
        d.Tap(260, 70);
        d.Tap(0, 0);
        screen = CaptureScreen(folder.HostPath("shot.png"));
    }}));
    std::vector<uint16_t> expected = skin.ExpectedScreen();
    for (const char* name : {"Missing", "Text", "Truncated", "Huge", "RefHigh", "RefLow", "RefNone"}) {
        SCOPED_TRACE(name);
        std::u16string wide(name, name + std::strlen(name));
        EXPECT_EQ(Mismatches(screen, expected, RectOf(d.App()->FindControl(wide.c_str()))), 0)
            << "draws only the background";
    }
    // A 1 x 1 image gives one pixel; the rest of the button shows the background.
    EXPECT_EQ(screen.At(300, 0), Rgb565(248, 0, 0));
    EXPECT_EQ(Mismatches(screen, expected, SkinButton{u"", 301, 0, 310, 10}), 0);
    EXPECT_EQ(Mismatches(screen, expected, SkinButton{u"", 300, 1, 301, 10}), 0);
    // The visible corner of a control hanging off the window shows the matching part of
    // its picture.
    skin.ComposeImage(expected, 1, 0, 0, SkinButton{u"", -10, -10, 30, 15});
    EXPECT_EQ(Mismatches(screen, expected, SkinButton{u"", 0, 0, 30, 15}), 0);
    // Text never leaves its label.
    int strayYellow = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const bool inLabels = y >= 200 && y < 220 && x >= 10 && x < 240;
            if (!inLabels && screen.At(x, y) == BasicSkin::kYellow) ++strayYellow;
        }
    }
    EXPECT_EQ(strayYellow, 0);
}

TEST(ShellBadInput, UnusableFrameIntervalRunsAtFortyMilliseconds) {
    // Absent, 0, negative, past 10 s, past 32 bits: each is replaced, and frames come.
    const char* intervals[] = {"", "0", "-5", "10001", "99999999999"};
    for (int i = 0; i < 5; ++i) {
        const std::string interval = intervals[i];
        SCOPED_TRACE("FPSInterval \"" + interval + "\"");
        BasicSkin skin("badinterval" + std::to_string(i), "", interval);
        AppDriver d;
        ASSERT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
        d.RecordClicks(u"Play");
        const uint64_t before = GetPresentStats().presents;
        // Each step waits for two presented frames: without frames (or at one every 10 s
        // and more) the steps never get their turn.
        ASSERT_TRUE(d.RunSteps({[&] { d.Tap(30, 30); }, [&] {}, [&] {}}, 2000));
        EXPECT_EQ(d.events, Events{"click Play"});
        EXPECT_GT(GetPresentStats().presents, before);
    }
}

// The library says why a load failed, naming the skin file; a later load that succeeds
// clears it.
TEST(ShellBadInput, LoadProblemNamesTheSkinFileAndWhatIsWrong) {
    SkinFolder folder("problems");
    folder.WriteText("notxml.xml", "this is not a skin");
    folder.WriteText("nolattice.xml", "<Other/>");
    folder.WriteText("noapp.xml", "<LatticeUI><Window/></LatticeUI>");
    const struct {
        const char* file;
        const char16_t* says;
    } cases[] = {
        {"none.xml", u": not found"},
        {"notxml.xml", u": cannot be read as XML"},
        {"nolattice.xml", u": has no LatticeUI element"},
        {"noapp.xml", u": has no Application element in LatticeUI"},
    };
    AppDriver d;
    EXPECT_EQ(std::u16string(d.App()->GetLoadProblem()), u"");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(d.App()->LoadSkin(folder.SkinName16(c.file).c_str()));
        const std::u16string problem = d.App()->GetLoadProblem();
        EXPECT_EQ(problem.rfind(Utf8ToUtf16(folder.HostPath(c.file)), 0), 0u) << Utf16ToUtf8(problem);
        EXPECT_NE(problem.find(c.says), std::u16string::npos) << Utf16ToUtf8(problem);
        EXPECT_EQ(problem.find(u'\n'), std::u16string::npos);
    }
    BasicSkin skin("problemsgood");
    EXPECT_TRUE(d.App()->LoadSkin(skin.SkinFile().c_str()));
    EXPECT_EQ(std::u16string(d.App()->GetLoadProblem()), u"");
}

// Kept last: a window of width 0 cannot get a display.
TEST(ShellBadInput, ZeroWidthSkinFailsToLoad) {
    SkinFolder folder("zerowidth");
    folder.WriteText("skin.xml",
                     "<LatticeUI><Application Width=\"0\" Height=\"240\" FPSInterval=\"10\">"
                     "<Window><Button Name=\"Play\" Rect=\"1,1,9,9\"/></Window>"
                     "</Application></LatticeUI>");
    AppDriver d;
    EXPECT_FALSE(d.App()->LoadSkin(folder.SkinName16("skin.xml").c_str()));
    EXPECT_EQ(d.App()->FindControl(u"Play"), nullptr);
    // The window exists without a display: the loop runs and draws nothing.
    const uint64_t before = GetPresentStats().presents;
    EXPECT_TRUE(d.RunSteps({[] {}}, 200));
    EXPECT_EQ(GetPresentStats().presents, before);
}

}  // namespace
