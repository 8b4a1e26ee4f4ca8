// Every control class in one skin, driven for real: the application's loop and frame
// timer, pointer messages through the window procedure and the scene, and the screen as
// presented.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

// Control events recorded through the driver, which is the host context of a running
// application.
int Record(void* context, const char* what) {
    static_cast<AppDriver*>(context)->events.emplace_back(what);
    return 0;
}
int OnSelect(void* context, CControl*) {
    return Record(context, "select");
}
int OnActivate(void* context, CControl*) {
    return Record(context, "activate");
}
int OnButton(void* context, CControl*) {
    return Record(context, "button");
}
int OnTrack(void* context, CControl*) {
    return Record(context, "track");
}
int OnChange(void* context, CControl*) {
    return Record(context, "change");
}
// SetBandValues takes this pointer without a count, so the array must hold at least as many levels
// as the skin's BandCount, here 4. The leading 100 is what makes the first band full.
int g_levels[4] = {100, 50, 0, 25};
// Runs as the spectrum's data source, handing over the levels and logging the call, so "levels"
// entries land between the pointer events in the same log.
int OnSpectrumFrame(void* context, CControl* control) {
    static_cast<ISpectrum*>(control)->SetBandValues(g_levels);
    return Record(context, "levels");
}

// The test taps and reads pixels at fixed spots inside these rectangles, so moving a control here
// means moving its coordinates there too. Rect is left, top, right, bottom: the toolbar is 200
// wide, giving five buttons of 40 pixels.
const char kSkin[] =
    "<List Name=\"Files\" Rect=\"10,10,200,150\" ScrollThumb=\"2,0,100,8,116\" FontSize=\"12\" "
    "ColorText=\"#FFFF00\"/>\n"
    "<Toolbar Name=\"PlayMode\" Rect=\"10,160,210,180\" ButtonCount=\"5\" "
    "NormalImage=\"2,0,30,200,50\" HotImage=\"2,20,50,220,70\"/>\n"
    "<HSlider Name=\"Volume\" Rect=\"10,190,146,202\" BarImage=\"2,0,0,136,6\" "
    "FillImage=\"2,0,6,136,12\" ThumbImage=\"2,0,12,8,24\" ThumbImage2=\"2,8,12,16,24\"/>\n"
    "<Spectrum Name=\"Spectrum\" Rect=\"220,10,300,110\" BandCount=\"4\" BandWidth=\"20\" "
    "ColumnWidth=\"16\" PeakHeight=\"2\" TopColor=\"#00FC00\" MiddleColor=\"#008000\" "
    "BottomColor=\"#004000\" PeakColor=\"#FFFFFF\"/>\n"
    "<Battery Name=\"Battery\" Rect=\"220,120,240,130\" Level0=\"2,0,80,20,90\" "
    "Level1=\"2,20,80,40,90\" Level2=\"2,40,80,60,90\" Level3=\"2,60,80,80,90\" "
    "Level4=\"2,80,80,100,90\" Critical=\"2,100,80,120,90\"/>\n"
    "<DigitalLed Name=\"Time\" Rect=\"220,140,300,150\" DigitalImage=\"1,0,0,120,10\"/>\n"
    "<ScrollLabel Name=\"Ticker\" Rect=\"220,160,310,180\" Interval=\"5\" Speed=\"2\" "
    "Color=\"#FFFF00\" FontSize=\"10\"/>\n"
    "<Tree Name=\"Folders\" Rect=\"250,190,318,238\" FontSize=\"8\" Indent=\"4\"/>\n";

TEST(SceneTest, EveryControlDrawsAndTakesThePointerThroughTheScene) {
    // Set before the skin is built and removed only after the steps have run, so the gauge has
    // this reading throughout. The level 2 picture expected at the end depends on it.
    setenv("CADENZA2_POWER", "60,0", 1);
    ControlSkin skin("scene", kSkin);
    ASSERT_TRUE(skin.Loaded()) << skin.Problem();
    AppDriver& driver = skin.Driver();
    auto* list = skin.Find<IList>(u"Files");
    auto* toolbar = skin.Find<IToolbar>(u"PlayMode");
    auto* volume = skin.Find<IHSlider>(u"Volume");
    auto* spectrum = skin.Find<ISpectrum>(u"Spectrum");
    auto* led = skin.Find<IDigitalLed>(u"Time");
    auto* ticker = skin.Find<IScrollLabel>(u"Ticker");
    auto* tree = skin.Find<ITree>(u"Folders");
    ASSERT_TRUE(list && toolbar && volume && spectrum && led && ticker && tree);
    ASSERT_NE(skin.Find<IBattery>(u"Battery"), nullptr);
    EXPECT_EQ(spectrum->GetBandCount(), 4);

    // The double tap and the tap on the second row need at least two files in the list.
    ScratchFolder folder("scene_files");
    for (const char* name : {"one.mp3", "two.mp3", "three.mp3"}) folder.File(name);
    list->SetSelectHandler(&OnSelect);
    list->SetActivateHandler(&OnActivate);
    toolbar->SetButtonHandler(&OnButton);
    volume->SetTrackHandler(&OnTrack);
    volume->SetChangeHandler(&OnChange);
    // The slider is 136 pixels wide, so a range of 68 makes its middle, 68 pixels in, position 34.
    volume->SetRange(0, 68);
    spectrum->SetDataSource(&OnSpectrumFrame);
    // Distance from one list row to the next: the second row starts at 10 + pitch, and the tap
    // lands 2 pixels inside it.
    const int pitch = MeasureLineHeight(12) + 4;
    const std::string shot = skin.Folder().HostPath("shot.png");
    Screen565 screen;

    // The lambdas capture locals by reference, and the first four only cause input or set content.
    // Results are checked after the run, on the recorded events and on the picture taken by the
    // last step.
    std::vector<std::function<void()>> steps = {
        [&] {
            // The folder must be loaded before the tap at the end of this step, or there would be
            // no second row to select.
            list->LoadFolder(folder.system.c_str(), nullptr);
            tree->SetRootPath(folder.system.c_str());
            led->SetText(u"12:05");
            ticker->SetText(u"first\r\nsecond");
            driver.Tap(100, 10 + pitch + 2);  // the list's second row
        },
        [&] {
            // A double tap: press, release, the second press arrives as a double click.
            driver.Post(WM_LBUTTONDOWN, 100, 12, MK_LBUTTON);
            driver.Post(WM_LBUTTONUP, 100, 12);
            driver.Post(WM_LBUTTONDBLCLK, 100, 12, MK_LBUTTON);
            driver.Post(WM_LBUTTONUP, 100, 12);
        },
        [&] { driver.Tap(10 + 85, 170); },  // toolbar button 2
        [&] {
            driver.Post(WM_LBUTTONDOWN, 20, 196, MK_LBUTTON);
            driver.Post(WM_MOUSEMOVE, 200, 230, MK_LBUTTON);  // held: followed off the slider
            // Released 68 pixels from the slider's left edge, half its width, which gives 34 of
            // 68. The earlier move to x 200 was past the right end, so the final position has to
            // come from this release.
            driver.Post(WM_LBUTTONUP, 10 + 68, 230);
        },
        [&] { screen = CaptureScreen(shot); },
    };
    ASSERT_TRUE(driver.RunSteps(steps));
    unsetenv("CADENZA2_POWER");

    std::vector<std::string> pointerEvents;
    // How many "levels" entries there are, and where they fall, depends on the frames drawn, so
    // they are taken out before the exact order is compared.
    for (const std::string& e : driver.events) {
        if (e != "levels") pointerEvents.push_back(e);
    }
    // One select for each of the two taps on the list, with the double click adding the activate.
    // Press, move and release on the slider give three tracks, and the single change comes last.
    EXPECT_EQ(pointerEvents, (std::vector<std::string>{"select", "select", "activate", "button", "track",
                                                       "track", "track", "change"}));
    EXPECT_GT(std::count(driver.events.begin(), driver.events.end(), "levels"), 4);
    ASSERT_NE(list->GetSelectedPath(), nullptr);
    // The tap was 85 pixels into the toolbar, and 85 / 40 falls in button 2, counted from 0.
    EXPECT_EQ(toolbar->GetButtonState(2), 1);
    EXPECT_EQ(toolbar->GetClickedButton(), 2);
    EXPECT_EQ(volume->GetPos(), 34);

    ASSERT_EQ(screen.width, skin::kWidth);
    // The list's selected first row is framed in white; the toolbar shows button 2 on; the
    // slider's thumb rests at 34 of 68; the LED shows "1"; the gauge shows level 2; the
    // spectrum's first band is full.
    EXPECT_EQ(screen.At(10, 10 + 3), skin::kWhite);
    // 100 pixels in is the middle of button 2, which covers 80 to 120; the next check reads the
    // middle of button 0, which was not tapped.
    EXPECT_EQ(screen.At(10 + 100, 170), skin::Hot(2));
    EXPECT_EQ(screen.At(10 + 20, 170), skin::kToolNormal);
    EXPECT_EQ(screen.At(10 + 66, 191), skin::kThumb);
    EXPECT_EQ(screen.At(10 + 20, 196), skin::kFill);
    EXPECT_EQ(screen.At(220 + 5, 145), skin::Glyph(1));
    EXPECT_EQ(screen.At(230, 125), skin::BatteryPicture(2));
    // Bottom row of the first band. The gradient's shade varies with height, so the check is only
    // for pure green: in 565 the top five bits are red and the low five blue, and both must be 0
    // while the pixel is not black.
    const uint16_t bar = screen.At(228, 109);
    EXPECT_TRUE((bar >> 11) == 0 && (bar & 0x1F) == 0 && bar != 0) << bar;
}

}  // namespace
