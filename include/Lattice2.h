// The contract between Lattice2, the skinned user-interface library, and its host.
//
// The host gets one application object from CreateApplication and talks to it, and to
// the controls it finds by name, only through the tables of virtual operations below.
// Both sides are built from this one declaration: the order of the virtual operations
// in every class is part of the contract, so new operations go at the end of a class.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Api.h"
#include "platform/gdi/Display.h"
#include "platform/window/Window.h"

class CControl;

// Every control event (click, change, track, select, activate, data source). The first
// argument is the host context last given to SetEventHandler, read at the moment of the
// event; the second is the control itself. The result is ignored.
using ControlHandler = int (*)(void* hostContext, CControl* control);

// Window messages numbered WM_USER (1024) and above. Nonzero means handled; zero passes
// the message on to the default processing.
using HostMessageHandler = int32_t (*)(void* hostContext, UINT message, WPARAM wParam, LPARAM lParam);

// Skin controls register and are found under this hash of their "Name": h = h * 131 + c
// over the UTF-16 units, 32-bit wrapping, bit 31 cleared. Names are never compared as text.
constexpr uint32_t NameHash(std::u16string_view name) {
    uint32_t h = 0;
    for (char16_t c : name) h = h * 131u + c;
    return h & 0x7FFFFFFFu;
}

// Alignment flags of text and glyph controls ("Align" and "VAlign" of the skin); the values
// are those of the platform's text drawing.
namespace TextAlign {
constexpr uint32_t Center = 1;
constexpr uint32_t Right = 2;
constexpr uint32_t Middle = 4;
constexpr uint32_t Bottom = 8;
}  // namespace TextAlign

// The operations every skin control offers. The host may call SetEnabled to Invalidate,
// HitTest, GetRect and the class-specific operations; Load, Draw, OnMouse and
// ReservedHook are the library's own. Controls belong to the application: the host never
// destroys one, and a pointer stays valid until the application is released.
class CControl {
public:
    virtual void SetEnabled(int enabled) = 0;                                // slot 0
    virtual int IsEnabled() = 0;                                             // slot 1
    virtual void SetVisible(int visible) = 0;                                // slot 2
    virtual int IsVisible() = 0;                                             // slot 3
    virtual void Invalidate() = 0;                                           // slot 4
    virtual void Load() = 0;                                                 // slot 5
    virtual void Draw(DisplaySurface* surface) = 0;                          // slot 6
    virtual int OnMouse(UINT message, UINT wParam, const POINT* point) = 0;  // slot 7
    virtual int ReservedHook() = 0;                                          // slot 8
    virtual CControl* HitTest(const POINT* point) = 0;                       // slot 9
    virtual RECT* GetRect() = 0;                                             // slot 10
    // Slot 11; class-specific operations follow it.
    virtual ~CControl() = default;
};

// The application object: reference counted, made by CreateApplication with a count of 1.
class CLTUI2Application {
public:
    virtual LONG AddRef() = 0;  // slot 0
    // At 0 the object destroys itself, with every control and image.
    virtual LONG Release() = 0;  // slot 1
    // Posts the quit message (exit code 0); Run returns at its next loop test.
    virtual void Quit() = 0;  // slot 2
    // The skin window; null until LoadSkin created it.
    virtual HWND GetWindow() = 0;  // slot 3
    // The message and frame loop; returns after the quit message.
    virtual void Run() = 0;  // slot 4
    // Loads the skin file from the program's folder, opens the window, builds the controls.
    virtual BOOL LoadSkin(const char16_t* fileName) = 0;  // slot 5
    // Replaces the host context and message handler; either may be null.
    virtual void SetEventHandler(void* hostContext, HostMessageHandler handler) = 0;  // slot 6
    // The control whose "Name" hashes like name; null when there is none.
    virtual CControl* FindControl(const char16_t* name) = 0;  // slot 7
    // Hides the window; a second start of the program shows it again.
    virtual void Minimize() = 0;  // slot 8

protected:
    virtual ~CLTUI2Application() = default;  // slot 9

public:
    // Why the last LoadSkin failed, in one line naming the skin file; empty after a load
    // that succeeded and before any. Valid until the next LoadSkin or the final Release.
    virtual const char16_t* GetLoadProblem() = 0;  // slot 10
};

#define LATTICE2_EXPORT extern "C" __attribute__((visibility("default")))

// The one export. Null when another instance already owns showEventName: that instance is
// then asked to show its window. instance is the host program's own instance handle.
LATTICE2_EXPORT CLTUI2Application* CreateApplication(void* instance, const char16_t* showEventName);

// Class-specific interfaces. Each control class derives from its interface; the host
// casts a FindControl result to the interface of the class the skin gave that name.

// Push button ("Button"). Its operations follow the destructor of CControl in this order.
class IButton : public CControl {
public:
    // A toggle button latches on every other click; only the host can make one.
    virtual void SetToggle(int toggle) = 0;
    virtual int IsToggle() = 0;
    // Only for toggle buttons: holds the button down (nonzero) or lets it up.
    virtual void SetLatched(int latched) = 0;
    virtual int IsLatched() = 0;
    // Called on every release of a press on the button; null removes it.
    virtual void SetClickHandler(ControlHandler handler) = 0;
};

// Text label ("Label"). Lines break at CR LF only.
class ILabel : public CControl {
public:
    // Copies text (null counts as empty) and redraws the label.
    virtual void SetText(const char16_t* text) = 0;
    // The label's own copy, valid until the next SetText.
    virtual const char16_t* GetText() = 0;
    // Called when a press on the label is released; null removes it.
    virtual void SetClickHandler(ControlHandler handler) = 0;
};

// Class-specific interfaces of the other controls.

// Seven-segment style display ("DigitalLed"): every character is a picture cut from one
// strip of twelve glyphs, "0" to "9", ":" and "-"; any other character shows as "0".
class IDigitalLed : public CControl {
public:
    // Copies text (null counts as empty) and redraws the display.
    virtual void SetText(const char16_t* text) = 0;
    // The display's own copy, valid until the next SetText.
    virtual const char16_t* GetText() = 0;
    // Called when a press on the display is released; null removes it.
    virtual void SetClickHandler(ControlHandler handler) = 0;
};

// Horizontal slider ("HSlider"): bar, fill up to the position, thumb on the fill's end.
class IHSlider : public CControl {
public:
    // Stores the range as given; the position is not moved into it.
    virtual void SetRange(int min, int max) = 0;
    virtual void GetRange(int* min, int* max) = 0;
    // Clamped to the range; ignored while the user holds the thumb.
    virtual void SetPos(int pos) = 0;
    virtual int GetPos() = 0;
    // Called once when the user lets the thumb go, after the last track call.
    virtual void SetChangeHandler(ControlHandler handler) = 0;
    // Called on the press, on every move while held, and on the release.
    virtual void SetTrackHandler(ControlHandler handler) = 0;
};

// Scrolling file list ("List"): a selected row picked by tapping, and a current entry
// marked by the host. Paths are compared without regard to letter case.
class IList : public CControl {
public:
    // Replaces the entries with the folder's files, in the folder's own order. extensions:
    // null for every file, else an array of extensions (no dot) ended by a null pointer.
    virtual void LoadFolder(const char16_t* folder, const char16_t* const* extensions) = 0;
    // The current entry's path; empty when there is none.
    virtual const char16_t* GetCurrentPath() = 0;
    // 1 when an entry has that path (it becomes current), else 0 (no current entry).
    virtual int SetCurrentPath(const char16_t* path) = 0;
    // The selected entry's path; null when no entry is selected.
    virtual const char16_t* GetSelectedPath() = 0;
    // Called when a tap selects another row.
    virtual void SetSelectHandler(ControlHandler handler) = 0;
    // Called on a double tap.
    virtual void SetActivateHandler(ControlHandler handler) = 0;
    virtual int GetCount() = 0;
    // Make the first, last, next, previous or given entry current: 1 done, 0 not.
    virtual int MoveFirst() = 0;
    virtual int MoveLast() = 0;
    virtual int MoveNext() = 0;
    virtual int MovePrev() = 0;
    virtual int MoveTo(int index) = 0;
    // Scrolls the current entry into view; returns the number of rows per page.
    virtual int ScrollToCurrent() = 0;
};

// Folder tree ("Tree"): every folder below a root, fully expanded, one indented row each.
class ITree : public CControl {
public:
    // Rebuilds the rows: the root entry "[根目录]", then every folder in pre-order.
    virtual void SetRootPath(const char16_t* root) = 0;
    virtual const char16_t* GetCurrentPath() = 0;
    virtual int SetCurrentPath(const char16_t* path) = 0;
    virtual const char16_t* GetSelectedPath() = 0;
    virtual void SetSelectHandler(ControlHandler handler) = 0;
};

// Row of on/off buttons ("Toolbar"); a tap toggles the button under the pointer.
class IToolbar : public CControl {
public:
    // Indexes outside 0 .. ButtonCount - 1 are ignored (Get answers 0).
    virtual void SetButtonState(int index, int state) = 0;
    virtual int GetButtonState(int index) = 0;
    // The button the user toggled last; -1 before the first tap.
    virtual int GetClickedButton() = 0;
    virtual void SetButtonHandler(ControlHandler handler) = 0;
};

// Bar spectrum analyser ("Spectrum") with falling peak markers.
class ISpectrum : public CControl {
public:
    // levels: GetBandCount percentages, read (not copied) on every later frame.
    virtual void SetBandValues(const int* levels) = 0;
    // 1 stops the animation (the last picture stays), 0 resumes it.
    virtual void SetFrozen(int frozen) = 0;
    virtual int GetBandCount() = 0;
    // Called at the start of every frame; it is expected to call SetBandValues.
    virtual void SetDataSource(ControlHandler handler) = 0;
};

// Battery gauge ("Battery"): runs by itself; it has no operations for the host.
class IBattery : public CControl {};

// Text ticker ("ScrollLabel") that rolls its lines upwards one at a time.
class IScrollLabel : public CControl {
public:
    // Copies text (null counts as empty); the ticker starts again at its first line.
    virtual void SetText(const char16_t* text) = 0;
    virtual const char16_t* GetText() = 0;
    // Called when a press on the ticker is released; null removes it.
    virtual void SetClickHandler(ControlHandler handler) = 0;
};
