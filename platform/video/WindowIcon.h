// The program's window icon, drawn at run time so that it needs no file. Internal to
// the platform library.
#pragma once

struct SDL_Surface;

namespace platform {

// A 48 x 48 picture with alpha: a note on a rounded dark-blue square. The caller frees it.
SDL_Surface* CreateWindowIcon();

}  // namespace platform
