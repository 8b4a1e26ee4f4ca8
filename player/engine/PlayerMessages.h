// What the playback engine and the player window say to each other.
#pragma once

#include "platform/Api.h"

// wParam: playing position in whole seconds; lParam: track length in whole seconds.
constexpr UINT WM_PLAYER_POSITION = 1124;
// The run numbered wParam played its last block to the end; lParam 0. A run that a command
// ended posts nothing.
constexpr UINT WM_PLAYER_END = 1125;

enum class EngineState : int32_t { Closed = 0, Stopped = 1, Playing = 2, Paused = 3 };
