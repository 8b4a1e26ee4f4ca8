#include "ui/shell/ControlFactory.h"

#include <memory>

#include "ui/controls/Battery.h"
#include "ui/controls/Button.h"
#include "ui/controls/DigitalLed.h"
#include "ui/controls/HSlider.h"
#include "ui/controls/Label.h"
#include "ui/controls/List.h"
#include "ui/controls/ScrollLabel.h"
#include "ui/controls/Spectrum.h"
#include "ui/controls/Toolbar.h"
#include "ui/controls/Tree.h"

namespace {

using ControlMaker = std::unique_ptr<CControl> (*)(CApplication* app);

// Construction gives the base fields their start values; Load then reads the element.
template <class ControlClass>
std::unique_ptr<CControl> MakeControl(CApplication* app) {
    auto control = std::make_unique<ControlClass>(app);
    control->Load();
    return control;
}

// The battery also reads the power state once, after Load.
std::unique_ptr<CControl> MakeBattery(CApplication* app) {
    auto battery = std::make_unique<CBattery>(app);
    battery->Load();
    battery->ReadFirstStatus();
    return battery;
}

struct FactoryEntry {
    std::u16string_view element;
    ControlMaker make;
};

// Tested in this order. A class that needs more than construction and Load (the battery
// reads the power state once) has its own maker function of the ControlMaker form.
const FactoryEntry kControlClasses[] = {
    {u"Button", &MakeControl<CButton>},   {u"Label", &MakeControl<CLabel>},
    {u"Battery", &MakeBattery},           {u"DigitalLed", &MakeControl<CDigitalLed>},
    {u"HSlider", &MakeControl<CHSlider>}, {u"ScrollLabel", &MakeControl<CScrollLabel>},
    {u"Tree", &MakeControl<CTree>},       {u"List", &MakeControl<CList>},
    {u"Toolbar", &MakeControl<CToolbar>}, {u"Spectrum", &MakeControl<CSpectrum>},
};

}  // namespace

std::unique_ptr<CControl> CreateControlForElement(std::u16string_view elementName, CApplication* app) {
    for (const FactoryEntry& entry : kControlClasses) {
        if (entry.element == elementName) return entry.make(app);
    }
    return nullptr;
}
