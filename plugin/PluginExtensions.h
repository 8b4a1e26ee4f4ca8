// The file extensions a decoder library built from these sources answers for. Each library
// links exactly one table; the decoding code is the same in all of them.
#pragma once

// A null-terminated list of lower-case extensions without the dot, valid while the library
// is loaded.
const char16_t* const* PluginExtensions();
