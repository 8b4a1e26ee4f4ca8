// The one export of the library.
#include "Lattice2.h"
#include "platform/kernel/Kernel.h"
#include "platform/system/Errors.h"
#include "ui/shell/Application.h"

LATTICE2_EXPORT CLTUI2Application* CreateApplication(void* instance, const char16_t* showEventName) {
    // Creating the named event both claims the name and, when another instance already
    // owns it, reaches that instance's event in one step, so two starts cannot both win.
    SetLastError(ERROR_SUCCESS);
    HANDLE showEvent = CreateEventW(FALSE, FALSE, showEventName);
    if (!showEvent) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        SetEvent(showEvent);  // asks the running instance to show its window
        CloseHandle(showEvent);
        return nullptr;
    }
    auto* application = new CApplication(static_cast<HINSTANCE>(instance));
    application->AddRef();
    application->SetShowEvent(showEvent);
    return application;
}
