// A small host of the library, run by the tests as a separate program:
//   lattice2_host SKIN EVENTNAME [--minimize] [BUTTON...]
// creates the application under the show-event name, loads SKIN (relative to the
// program's folder), prints "click NAME" when one of the named buttons is clicked, runs
// until the input script quits, and prints how many frames it presented.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"

namespace {

using BoundNames = std::vector<std::pair<CControl*, std::string>>;

int PrintClick(void* context, CControl* control) {
    for (const auto& [bound, name] : *static_cast<BoundNames*>(context)) {
        if (bound == control) std::printf("click %s\n", name.c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lattice2_host SKIN EVENTNAME [--minimize] [BUTTON...]\n");
        return 2;
    }
    CLTUI2Application* app = CreateApplication(GetModuleHandleW(nullptr), Utf8ToUtf16(argv[2]).c_str());
    if (!app) {
        std::printf("another instance runs\n");
        return 0;
    }
    BoundNames names;
    app->SetEventHandler(&names, nullptr);
    if (!app->LoadSkin(Utf8ToUtf16(argv[1]).c_str())) {
        std::printf("skin not loaded\n");
        app->Release();
        return 3;
    }
    bool minimize = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimize") == 0) {
            minimize = true;
        } else if (auto* button = static_cast<IButton*>(app->FindControl(Utf8ToUtf16(argv[i]).c_str()))) {
            names.emplace_back(button, argv[i]);
            button->SetClickHandler(&PrintClick);
        }
    }
    if (minimize) app->Minimize();
    std::printf("loaded\n");
    std::fflush(stdout);
    app->Run();
    std::printf("presents %llu\n", static_cast<unsigned long long>(GetPresentStats().presents));
    app->Release();
    return 0;
}
