// What the playback engine and the player window say to each other.
#pragma once

#include "platform/Api.h"

// wParam: playing position in whole seconds; lParam: track length in whole seconds.
constexpr UINT WM_PLAYER_POSITION = 1124;
// The last block of the track has been played (or returned by a stop). wParam, lParam 0.
constexpr UINT WM_PLAYER_END = 1125;

enum class EngineState : int32_t { Closed = 0, Stopped = 1, Playing = 2, Paused = 3 };
