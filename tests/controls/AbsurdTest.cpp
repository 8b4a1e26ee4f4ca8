// Skins with absurd attribute values and hosts passing extreme arguments: every control
// still loads, draws, takes the pointer and answers its operations, without a crash,
// a hang or undefined behaviour (this runs under AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

// The limits of a 32-bit int as attribute text, so that sums or differences made from them in int
// overflow.
constexpr char kMax[] = "2147483647";
constexpr char kMin[] = "-2147483648";

// Builds the skin's elements, one per line. The names must agree with kNames, because the test
// looks up each of those and stops at one that is missing.
std::string Elements() {
    // As a Rect this runs from INT_MIN to INT_MAX on both axes: right minus left is 4294967295,
    // which no int holds.
    const std::string huge = std::string(kMin) + "," + kMin + "," + kMax + "," + kMax;
    const std::string wild = std::string("2,") + kMin + ",-5," + kMax + "," + kMax;
    const std::string far = std::string("2,") + kMax + "," + kMax + "," + kMin + "," + kMin;
    std::string xml;
    auto add = [&](const std::string& element) { xml += element + "\n"; };
    add("<DigitalLed Name=\"LedHuge\" Rect=\"" + huge + "\" DigitalImage=\"1,0,0,120,10\"/>");
    add("<DigitalLed Name=\"LedWild\" Rect=\"0,0,50,10\" DigitalImage=\"" + wild +
        "\" Align=\"Center\" VAlign=\"Middle\"/>");
    add("<DigitalLed Name=\"LedFar\" Rect=\"0,0,50,10\" DigitalImage=\"" + far +
        "\" Align=\"Right\" VAlign=\"Bottom\"/>");
    add("<HSlider Name=\"SliderWild\" Rect=\"0,20,100,30\" BarImage=\"" + wild + "\" ThumbImage=\"" + far +
        "\" ThumbImage2=\"" + wild + "\"/>");
    // Far left in window coordinates, with a bar of the largest width.
    add("<HSlider Name=\"SliderEdge\" Rect=\"-2147483648,30,-2147483548,40\" BarImage=\"" + wild + "\"/>");
    // The right edge lies 47 to the left of the left edge (2147483600 against 2147483647), which
    // makes this the inverted slider.
    add("<HSlider Name=\"SliderFar\" Rect=\"" + std::string(kMax) +
        ",0,2147483600,10\" BarImage=\"2,0,0,136,6\"/>");
    add("<List Name=\"ListWild\" Rect=\"0,40,100,140\" ScrollThumb=\"" + wild + "\" FontSize=\"" + kMax +
        "\"/>");
    add("<List Name=\"ListTiny\" Rect=\"0,150,100,151\" ScrollThumb=\"2,0,0,8,16\" FontSize=\"-1000\"/>");
    add("<List Name=\"ListHuge\" Rect=\"" + huge + "\"/>");
    add("<Tree Name=\"TreeWild\" Rect=\"110,40,210,140\" Indent=\"" + std::string(kMax) +
        "\" FontSize=\"1000\"/>");
    add("<Tree Name=\"TreeNegative\" Rect=\"110,150,210,200\" Indent=\"" + std::string(kMin) + "\"/>");
    add("<Toolbar Name=\"ToolbarMax\" Rect=\"0,200,100,210\" ButtonCount=\"" + std::string(kMax) +
        "\" HotImage=\"" + wild + "\" NormalImage=\"" + far + "\"/>");
    add("<Toolbar Name=\"ToolbarMin\" Rect=\"0,210,100,220\" ButtonCount=\"" + std::string(kMin) + "\"/>");
    // Asks for more bands than the 65536 that the test expects GetBandCount to report.
    add("<Spectrum Name=\"SpectrumWild\" Rect=\"220,0,300,100\" BandCount=\"100000\" BandWidth=\"" +
        std::string(kMax) + "\" ColumnWidth=\"-5\" PeakHeight=\"" + kMax + "\"/>");
    add("<Spectrum Name=\"SpectrumNegative\" Rect=\"220,100,300,120\" BandCount=\"3\" BandWidth=\"" +
        std::string(kMin) + "\" ColumnWidth=\"" + kMax + "\" PeakHeight=\"" + kMin + "\"/>");
    add("<Spectrum Name=\"SpectrumHuge\" Rect=\"" + huge + "\" BandCount=\"" + std::string(kMax) + "\"/>");
    add("<Battery Name=\"BatteryWild\" Rect=\"220,130,240,140\" Interval=\"" + std::string(kMax) +
        "\" FlashInterval=\"" + kMin + "\" Level0=\"" + wild + "\" Critical=\"" + far + "\"/>");
    add("<ScrollLabel Name=\"TickerFast\" Rect=\"220,150,300,170\" Speed=\"" + std::string(kMax) +
        "\" Interval=\"-1\" FontSize=\"1000\"/>");
    add("<ScrollLabel Name=\"TickerHuge\" Rect=\"" + huge + "\" Speed=\"3\"/>");
    // Without "Rect" a control starts hidden and has no surface; the host may still show it.
    for (const char* element :
         {"DigitalLed", "HSlider", "List", "Tree", "Toolbar", "Spectrum", "Battery", "ScrollLabel"}) {
        // The name is "No" and the element's own name, as in NoList. All eight get both counts, so
        // the spectrum has 4 bands and the toolbar 2 buttons without a case for each type.
        add("<" + std::string(element) + " Name=\"No" + element + "\" BandCount=\"4\" ButtonCount=\"2\"/>");
    }
    return xml;
}

const char16_t* const kNames[] = {
    u"LedHuge",    u"LedWild",      u"LedFar",           u"SliderWild",   u"SliderFar",    u"SliderEdge",
    u"ListWild",   u"ListTiny",     u"ListHuge",         u"TreeWild",     u"TreeNegative", u"ToolbarMax",
    u"ToolbarMin", u"SpectrumWild", u"SpectrumNegative", u"SpectrumHuge", u"BatteryWild",  u"TickerFast",
    u"TickerHuge", u"NoDigitalLed", u"NoHSlider",        u"NoList",       u"NoTree",       u"NoToolbar",
    u"NoSpectrum", u"NoBattery",    u"NoScrollLabel"};

// As many entries as SpectrumWild asks for, which is more than the 65536 bands it is expected to
// keep.
int g_levels[100000];
// A spectrum's data source that fills every band with INT_MAX on odd calls and INT_MIN on even
// ones, so levels jump across the whole int range. The counter is shared by all the spectra that
// use this function. The cast holds because only spectra are given it.
int FeedExtremes(void*, CControl* control) {
    static int frame = 0;
    ++frame;
    for (int& level : g_levels) level = frame % 2 ? INT_MAX : INT_MIN;
    static_cast<ISpectrum*>(control)->SetBandValues(g_levels);
    return 0;
}

TEST(AbsurdTest, ExtremeAttributesAndArgumentsStayDefined) {
    // Set before the skin is created, so that the value is in place while the battery control
    // loads and draws.
    setenv("CADENZA2_POWER", "3,4", 1);
    ControlSkin skin("absurd", Elements());
    ASSERT_TRUE(skin.Loaded()) << skin.Problem();
    ScratchFolder folder("absurd_files");
    // Folders nested three deep and thirty files beside them give the lists and trees real entries
    // to lay out with their absurd font sizes and indents.
    folder.Folder("a/b/c");
    for (int i = 0; i < 30; ++i) folder.File("f" + std::to_string(i) + ".mp3");

    // An assertion rather than an expectation, since everything below uses the controls without
    // checking for null.
    for (const char16_t* name : kNames) ASSERT_NE(skin.App()->FindControl(name), nullptr);
    skin.Find<IDigitalLed>(u"LedWild")->SetText(u"88:88:88:88");
    skin.Find<IDigitalLed>(u"LedFar")->SetText(std::u16string(5000, u'8').c_str());
    skin.Find<IDigitalLed>(u"LedHuge")->SetText(u"1");
    for (const char16_t* name : {u"SliderWild", u"SliderFar", u"SliderEdge"}) {
        auto* slider = skin.Find<IHSlider>(name);
        // The span of this range is 4294967295, too wide for an int, yet the position must read
        // back exactly.
        slider->SetRange(INT_MIN, INT_MAX);
        slider->SetPos(INT_MAX);
        EXPECT_EQ(slider->GetPos(), INT_MAX);
        // A reversed range has no expected position here; it stays in force so that the drawing
        // and dragging below run with it.
        slider->SetRange(INT_MAX, INT_MIN);
        slider->SetPos(0);
    }
    for (const char16_t* name : {u"ListWild", u"ListTiny", u"ListHuge"}) {
        auto* list = skin.Find<IList>(name);
        list->LoadFolder(folder.system.c_str(), nullptr);
        list->MoveLast();
        list->ScrollToCurrent();
        // Indices far outside the list on either side must be refused with 0.
        EXPECT_EQ(list->MoveTo(INT_MIN), 0);
        EXPECT_EQ(list->MoveTo(INT_MAX), 0);
    }
    for (const char16_t* name : {u"TreeWild", u"TreeNegative"}) {
        skin.Find<ITree>(name)->SetRootPath(folder.system.c_str());
    }
    for (const char16_t* name : {u"ToolbarMax", u"ToolbarMin"}) {
        auto* toolbar = skin.Find<IToolbar>(name);
        // Button indices beyond both ends, then an extreme state for index 0. Reading an index
        // that cannot exist must give 0.
        toolbar->SetButtonState(INT_MIN, 1);
        toolbar->SetButtonState(INT_MAX, 1);
        toolbar->SetButtonState(0, INT_MIN);
        EXPECT_EQ(toolbar->GetButtonState(INT_MAX), 0);
    }
    // 100000 bands were asked for, so this pins the upper limit.
    EXPECT_EQ(skin.Find<ISpectrum>(u"SpectrumWild")->GetBandCount(), 65536);
    for (const char16_t* name : {u"SpectrumWild", u"SpectrumNegative", u"SpectrumHuge"}) {
        skin.Find<ISpectrum>(name)->SetDataSource(&FeedExtremes);
    }
    for (const char16_t* name : {u"TickerFast", u"TickerHuge"}) {
        skin.Find<IScrollLabel>(name)->SetText(u"one\r\ntwo\r\nthree");
    }

    // Values pushed directly rather than through a data source, to one spectrum without a surface
    // and one too big for it.
    for (const char16_t* name : {u"NoSpectrum", u"SpectrumHuge"}) {
        skin.Find<ISpectrum>(name)->SetBandValues(g_levels);
    }
    // These controls have no Rect and are still hidden: they must accept content before they are
    // first shown.
    skin.Find<IList>(u"NoList")->LoadFolder(folder.system.c_str(), nullptr);
    skin.Find<ITree>(u"NoTree")->SetRootPath(folder.system.c_str());
    skin.Find<IScrollLabel>(u"NoScrollLabel")->SetText(u"shown");
    skin.Find<IDigitalLed>(u"NoDigitalLed")->SetText(u"12:34");
    // Every control made visible, also those without a surface: the ones without "Rect",
    // the four too big for a surface and the inverted slider start hidden.
    std::vector<const char16_t*> hidden;
    // Collected before anything is shown, because the count checked at the end is that of the
    // controls hidden at the start.
    for (const char16_t* name : kNames) {
        if (!skin.App()->FindControl(name)->IsVisible()) hidden.push_back(name);
    }
    for (const char16_t* name : hidden) skin.App()->FindControl(name)->SetVisible(1);

    // Frames with pointer input at the window's extremes between them.
    const int points[][2] = {{0, 0}, {65535, 65535}, {0, 65535}, {65535, 0}, {50, 45}, {150, 60}};
    // Each frame draws a control, then presses at one point and drags, releases and double-clicks
    // at the next. Frame 0 goes from (0, 0) to (65535, 65535); frame 5 wraps round from (150, 60)
    // to (0, 0). Forty frames pass through the six points more than six times, so each drawing
    // after the first meets the state left by the previous input.
    for (int frame = 0; frame < 40; ++frame) {
        for (const char16_t* name : kNames) {
            CControl* control = skin.App()->FindControl(name);
            control->Draw(skin.Frame());
            const int* p = points[frame % 6];
            const int* q = points[(frame + 1) % 6];
            // The messages go straight to each control, wherever its rectangle lies, so points far
            // outside it are handled too.
            ControlSkin::Mouse(control, WM_LBUTTONDOWN, p[0], p[1]);
            ControlSkin::Mouse(control, WM_MOUSEMOVE, q[0], q[1]);
            ControlSkin::Mouse(control, WM_LBUTTONUP, q[0], q[1]);
            ControlSkin::Mouse(control, WM_LBUTTONDBLCLK, q[0], q[1]);
        }
    }
    unsetenv("CADENZA2_POWER");
    // Eight controls without Rect, the four with the huge Rect (LedHuge, ListHuge, SpectrumHuge,
    // TickerHuge) and SliderFar: 8 + 4 + 1 = 13. An element added above that starts hidden changes
    // this figure.
    EXPECT_EQ(hidden.size(), 13u);
}

}  // namespace
