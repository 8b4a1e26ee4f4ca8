// Random sequences of pointer messages, frames and host operations on every control
// class of one loaded skin: the state machines must stay defined whatever the order and
// the values (clean under AddressSanitizer and UBSan).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

const char kSkin[] =
    "<DigitalLed Name=\"Led\" Rect=\"0,0,60,10\" DigitalImage=\"1,0,0,120,10\" Align=\"Center\"/>\n"
    "<HSlider Name=\"Slider\" Rect=\"0,20,136,32\" BarImage=\"2,0,0,136,6\" FillImage=\"2,0,6,136,12\" "
    "ThumbImage=\"2,0,12,8,24\" ThumbImage2=\"2,8,12,16,24\"/>\n"
    "<List Name=\"List\" Rect=\"0,40,150,140\" ScrollThumb=\"2,0,100,8,116\" FontSize=\"9\"/>\n"
    "<Tree Name=\"Tree\" Rect=\"160,40,310,140\" Indent=\"6\" FontSize=\"9\"/>\n"
    "<Toolbar Name=\"Toolbar\" Rect=\"0,150,200,170\" ButtonCount=\"5\" NormalImage=\"2,0,30,200,50\" "
    "HotImage=\"2,20,50,220,70\"/>\n"
    "<Spectrum Name=\"Spectrum\" Rect=\"210,150,310,200\" BandCount=\"12\" BandWidth=\"9\" "
    "ColumnWidth=\"7\" PeakHeight=\"2\" TopColor=\"#FF0000\" BottomColor=\"#00FF00\"/>\n"
    "<Battery Name=\"Battery\" Rect=\"0,180,20,190\" Interval=\"1\" FlashInterval=\"1\" "
    "Level0=\"2,0,80,20,90\" Critical=\"2,100,80,120,90\"/>\n"
    "<ScrollLabel Name=\"Ticker\" Rect=\"30,180,200,200\" Interval=\"1\" Speed=\"3\" FontSize=\"9\"/>\n"
    // Without a rectangle: hidden and without a surface until the host shows them.
    "<List Name=\"BareList\"/>\n<Spectrum Name=\"BareSpectrum\" BandCount=\"3\"/>\n";

// The order is a contract: HostOperation picks its cast by the position in this list, so an entry
// must keep its index when the list changes. Each name must also match one in kSkin.
const char16_t* const kNames[] = {u"Led",      u"Slider",  u"List",   u"Tree",     u"Toolbar",
                                  u"Spectrum", u"Battery", u"Ticker", u"BareList", u"BareSpectrum"};
constexpr size_t kControls = sizeof kNames / sizeof kNames[0];

// Everything the inputs act on. The twelve levels match BandCount of the Spectrum element, since
// SetBandValues gets only a pointer.
struct World {
    std::unique_ptr<ControlSkin> skin;
    std::unique_ptr<ScratchFolder> files;
    CControl* controls[kControls] = {};
    int levels[12] = {};
};

// Built on the first call and kept until the process ends, so the skin loads once and the state of
// the controls carries over from one input to the next.
World& TheWorld() {
    static World* world = [] {
        auto* w = new World;
        setenv("CADENZA2_POWER", "50,8", 1);
        w->skin = std::make_unique<ControlSkin>("fuzz", kSkin);
        w->files = std::make_unique<ScratchFolder>("fuzz_files");
        for (int i = 0; i < 40; ++i)
            w->files->File("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".mp3");
        for (size_t i = 0; i < kControls; ++i) w->controls[i] = w->skin->App()->FindControl(kNames[i]);
        return w;
    }();
    return *world;
}

// Reads the input front to back; zeros once it is used up.
struct Reader {
    const uint8_t* data;
    size_t size;
    bool More() const { return size > 0; }
    uint8_t Byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    // The first byte picks the range. Below 200 a signed byte is scaled by 1 to 5, giving -640 to
    // 635: kind 7 and byte 0xFE make -2 * 3 = -6. Kinds 200 to 229 give 0 to 65535; above that,
    // odd kinds give the maximum and even kinds the minimum.
    int32_t Int() {
        // Small values mostly, sometimes the extremes.
        const uint8_t kind = Byte();
        if (kind < 200) return int32_t(int8_t(Byte())) * (kind % 5 + 1);
        if (kind < 230) return int32_t(uint16_t(Byte() | (Byte() << 8)));
        return kind & 1 ? INT32_MAX : INT32_MIN;
    }
    // At most 11 characters, about two in seven of them line breaks; the rest run from space to y,
    // so byte 65 becomes a. A reader already used up gives an empty text.
    std::u16string Text() {
        std::u16string text;
        for (int n = Byte() % 12; n > 0; --n) {
            const uint8_t c = Byte();
            text.push_back(c % 7 == 0 ? u'\r' : c % 7 == 1 ? u'\n' : char16_t(u' ' + c % 90));
        }
        return text;
    }
};

// The op byte is read even where the case ignores it, so a call takes at least one byte of what is
// left.
void HostOperation(World& w, size_t index, Reader& in) {
    const std::u16string root = w.files->system;
    const uint8_t op = in.Byte();
    switch (index) {
        case 0:
            static_cast<IDigitalLed*>(w.controls[0])->SetText(in.Text().c_str());
            break;
        case 1: {
            auto* slider = static_cast<IHSlider*>(w.controls[1]);
            if (op & 1)
                slider->SetRange(in.Int(), in.Int());
            else
                slider->SetPos(in.Int());
            break;
        }
        case 2: {
            auto* list = static_cast<IList*>(w.controls[2]);
            const char16_t* mp3[] = {u"mp3", nullptr};
            // TheWorld makes only d0 to d3, so op % 5 == 4 names a folder that does not exist.
            const std::u16string folder = root + u"\\d" + char16_t(u'0' + op % 5);
            switch (op % 9) {
                case 0:
                    list->LoadFolder(folder.c_str(), op & 16 ? mp3 : nullptr);
                    break;
                case 1:
                    list->MoveFirst();
                    break;
                case 2:
                    list->MoveLast();
                    break;
                case 3:
                    list->MoveNext();
                    break;
                case 4:
                    list->MovePrev();
                    break;
                case 5:
                    list->MoveTo(in.Int());
                    break;
                case 6:
                    list->ScrollToCurrent();
                    break;
                case 7:
                    list->SetCurrentPath(list->GetSelectedPath());
                    break;
                default:
                    // The name is in upper case while the files are in lower case: op 53 gives
                    // F3.MP3 in d3, where f3.mp3 lies. Op 8 gives F8.MP3 in d3, but f8.mp3 lies in
                    // d0.
                    list->SetCurrentPath((folder + u"\\F" + char16_t(u'0' + op % 10) + u".MP3").c_str());
                    break;
            }
            break;
        }
        case 3: {
            auto* tree = static_cast<ITree*>(w.controls[3]);
            if (op % 3 == 0)
                tree->SetRootPath(op & 8 ? (root + u"\\").c_str() : root.c_str());
            else
                tree->SetCurrentPath(tree->GetSelectedPath());
            break;
        }
        case 4: {
            auto* toolbar = static_cast<IToolbar*>(w.controls[4]);
            // Kept in a variable so that the state is set and read back on the same button, which
            // may be out of range.
            const int button = in.Int();
            toolbar->SetButtonState(button, in.Int());
            toolbar->GetButtonState(button);
            break;
        }
        case 5: {
            auto* spectrum = static_cast<ISpectrum*>(w.controls[5]);
            for (int& level : w.levels) level = in.Int();
            if (op % 4 == 0)
                spectrum->SetFrozen(op & 8 ? 1 : 0);
            else
                spectrum->SetBandValues(w.levels);
            break;
        }
        case 7:
            static_cast<IScrollLabel*>(w.controls[7])->SetText(in.Text().c_str());
            break;
        // The battery and the two bare controls have no operation here; they are reached through
        // messages, drawing, enabling and visibility.
        default:
            break;
    }
}

}  // namespace

// Runs before the first input, so headless is in place when TheWorld creates the skin, whose own
// setenv leaves an existing value alone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("CADENZA2_VIDEO", "headless", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    if (!w.skin->Loaded()) return 0;
    Reader in{data, size};
    for (int steps = 0; in.More() && steps < 200; ++steps) {
        const uint8_t kind = in.Byte();
        const size_t index = in.Byte() % kControls;
        CControl* control = w.controls[index];
        switch (kind % 6) {
            case 0:
            case 1: {
                const UINT message = 512 + in.Byte() % 4;
                // Multiplying by 257 spreads a byte over 0 to 65535, so 128 becomes 32896, while
                // the near point stays within 160 x 110 pixels of the control's corner. Both are
                // read whichever is used, so even and odd kinds take the same number of bytes.
                const POINT point{in.Byte() * 257 % 65536, in.Byte() * 257 % 65536};
                const POINT near{control->GetRect()->left + in.Byte() % 160,
                                 control->GetRect()->top + in.Byte() % 110};
                control->OnMouse(message, 0, kind % 2 ? &point : &near);
                break;
            }
            case 2:
                // All controls draw, whatever the index, into a frame that is not cleared between
                // steps.
                for (CControl* c : w.controls) c->Draw(w.skin->Frame());
                break;
            case 3:
                HostOperation(w, index, in);
                break;
            case 4:
                control->SetEnabled(in.Byte() & 1);
                break;
            default:
                control->SetVisible(in.Byte() & 1);
                control->Invalidate();
                break;
        }
    }
    return 0;
}
