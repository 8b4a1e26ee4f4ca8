// Paths inside the system are backslash paths, as on the handheld. These are the one
// implementation of the path helpers, and the mapping of system paths to host paths.
#pragma once

#include <string>
#include <string_view>

#include "platform/Api.h"

constexpr size_t MAX_PATH = 260;

// Text before the last backslash; empty when there is none.
PLATFORM_API std::u16string FolderOf(std::u16string_view path);
// Text after the last dot; empty when there is none.
PLATFORM_API std::u16string ExtensionOf(std::u16string_view path);
// Text after the last backslash, cut before its last dot.
PLATFORM_API std::u16string TitleOf(std::u16string_view path);
// folder + "\" + name; no second backslash when folder ends with one; "\" + name for an
// empty folder.
PLATFORM_API std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);
// The running program's own file (its real path) as a system path; fetched once.
PLATFORM_API const std::u16string& ModulePath();

// The folder that holds skin.xml and its images, as a system path: CADENZA2_SKIN when set,
// else the program's folder.
PLATFORM_API const std::u16string& SkinFolderPath();

// System path -> host path (UTF-8): "\SDMMC" and below is the card folder; any other "\a\b" is
// "/a/b". Empty when the path cannot be mapped (not absolute).
PLATFORM_API std::string HostPathOf(std::u16string_view systemPath);
// Host path -> system path; the card folder becomes "\SDMMC". ok is false when the name
// is not UTF-8 or holds a backslash (such a name cannot be shown inside the system).
PLATFORM_API std::u16string SystemPathOf(std::string_view hostPath, bool* ok = nullptr);
// The host folder shown as "\SDMMC": CADENZA2_CARD when set; else the folder "SDMMC" beside
// the program when there is one; else the user's music folder (XDG_MUSIC_DIR of
// ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else ~/Music, else the home folder).
PLATFORM_API const std::string& CardFolder();
// One line saying why the card folder cannot be listed (missing, not a folder, unreadable);
// empty when it can.
PLATFORM_API std::string CardFolderProblem();
