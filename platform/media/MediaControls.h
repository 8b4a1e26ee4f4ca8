// Desktop media controls: the player offered on the session bus as an MPRIS media player
// (org.mpris.MediaPlayer2.NAME), so that desktop media keys, panel and lock-screen widgets,
// headset buttons and playerctl can drive it.
//
// The bus is served on a thread of its own. Every call that asks the player to act is
// posted to the application window as WM_APP_MEDIA, to be handled on the user-interface
// thread like a tap on the matching button; properties are answered from the last status
// the player published. Without a session bus the controls stay off, quietly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/Window.h"

// wParam: a MediaCommand; lParam: its argument.
constexpr UINT WM_APP_MEDIA = WM_APP + 1;

enum class MediaCommand : WPARAM {
    PlayPause = 1,
    Play,
    Pause,
    Stop,
    Next,
    Previous,
    VolumeUp,  // one step of the player's volume
    VolumeDown,
    Seek,         // lParam: offset in microseconds
    SetPosition,  // lParam: position in microseconds, already checked against the track
    SetVolume,    // lParam: level 0..1000000 (millionths of full)
    Raise,
    Quit,
};

constexpr LPARAM kMediaVolumeScale = 1000000;

enum class MediaPlayback { Stopped, Playing, Paused };

// What the player shows, as the bus reads it.
struct MediaStatus {
    MediaPlayback playback = MediaPlayback::Stopped;
    uint64_t trackId = 0;  // 0: no track; a new number for every file opened
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    int64_t lengthUs = 0;
    int64_t positionUs = 0;  // when published; it runs on while playing
    double volume = 1.0;     // from 0 to 1
    bool seeked = false;     // the position jumped (signalled as Seeked)
};

struct MediaControlsObject;
using HMEDIACONTROLS = MediaControlsObject*;

// Starts serving org.mpris.MediaPlayer2.<name> for window (or, when another program holds
// that name, the name with ".instance<pid>"). Returns at once; connecting happens on the
// bus thread. identity: the player's name for people; desktopEntry: its desktop file's
// base name.
PLATFORM_API HMEDIACONTROLS MediaControlsOpen(HWND window, const char* name, const char* identity,
                                              const char* desktopEntry);
// Publishes the status; properties that changed are signalled (PropertiesChanged).
PLATFORM_API void MediaControlsUpdate(HMEDIACONTROLS controls, const MediaStatus& status);
// Leaves the bus and ends the thread. No more messages are posted after it returns.
PLATFORM_API void MediaControlsClose(HMEDIACONTROLS controls);
