#include "platform/files/Paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/text/Text.h"

namespace {

constexpr std::u16string_view kCardName = u"SDMMC";

// The real path of the running program, as the host names it.
std::string HostProgramPath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::string HostFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// An absolute, tidy form of a host folder: resolved when it exists, made absolute against
// the working folder when it does not, never with a trailing slash (except the root).
std::string TidyHostFolder(const std::string& folder) {
    std::string result;
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved)) {
        result = resolved;
    } else if (!folder.empty() && folder[0] == '/') {
        result = folder;
    } else {
        char cwd[PATH_MAX];
        result = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + folder : folder;
    }
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

// XDG_MUSIC_DIR of a user-dirs.dirs file: a line XDG_MUSIC_DIR="$HOME/Music" or
// XDG_MUSIC_DIR="/absolute/path", with backslash escapes inside the quotes. Empty when the
// file has no such line.
std::string MusicDirFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line, found;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 14, "XDG_MUSIC_DIR=") != 0) continue;
        size_t open = start + 14;
        if (open >= line.size() || line[open] != '"') continue;
        std::string value;
        bool closed = false;
        for (size_t i = open + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value.push_back(line[++i]);
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value.push_back(line[i]);
            }
        }
        if (!closed) continue;
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }  // anything else is not a path the format allows
    }
    return found;  // the last definition holds, as when the shell reads the file
}

// The user's music folder: XDG_MUSIC_DIR, else ~/Music, else the home folder.
std::string UserMusicFolder() {
    std::string home = HomeFolder();
    const char* config = getenv("XDG_CONFIG_HOME");
    const std::string configDir = config && config[0] == '/' ? std::string(config) : home + "/.config";
    std::string xdg = MusicDirFromUserDirs(configDir + "/user-dirs.dirs", home);
    if (IsFolder(xdg)) return xdg;
    if (IsFolder(home + "/Music")) return home + "/Music";
    return home;
}

bool IsCardComponent(std::u16string_view path) {
    // "\SDMMC" exactly, or followed by a backslash; letter case does not matter, as on the card.
    if (path.size() < kCardName.size() + 1 || path[0] != u'\\') return false;
    if (WideCompareNoCase(path.substr(1, kCardName.size()), kCardName) != 0) return false;
    return path.size() == kCardName.size() + 1 || path[kCardName.size() + 1] == u'\\';
}

std::u16string SlashesToBackslashes(std::u16string text) {
    for (char16_t& c : text)
        if (c == u'/') c = u'\\';
    return text;
}

}  // namespace

std::u16string FolderOf(std::u16string_view path) {
    size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) return {};
    return std::u16string(path.substr(0, slash));
}

std::u16string ExtensionOf(std::u16string_view path) {
    // Only a dot in the last name starts an extension: "\a.b\c" has none.
    size_t slash = path.rfind(u'\\');
    size_t start = slash == std::u16string_view::npos ? 0 : slash + 1;
    size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos || dot < start) return {};
    return std::u16string(path.substr(dot + 1));
}

std::u16string TitleOf(std::u16string_view path) {
    size_t slash = path.rfind(u'\\');
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos) name = name.substr(0, dot);
    return std::u16string(name);
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string result(folder);
    if (result.empty() || result.back() != u'\\') result.push_back(u'\\');
    result.append(name);
    return result;
}

const std::u16string& ModulePath() {
    static const std::u16string path = SystemPathOf(HostProgramPath());
    return path;
}

const std::string& CardFolder() {
    static const std::string folder = [] {
        const char* configured = getenv("CADENZA2_CARD");
        if (configured && *configured) return TidyHostFolder(configured);
        // The built program has its demo card beside it; an installed one shows the user's music.
        const std::string beside = HostFolderOf(HostProgramPath()) + "/SDMMC";
        if (IsFolder(beside)) return TidyHostFolder(beside);
        return TidyHostFolder(UserMusicFolder());
    }();
    return folder;
}

std::string CardFolderProblem() {
    const std::string& folder = CardFolder();
    DIR* dir = opendir(folder.c_str());
    if (dir) {
        closedir(dir);
        return {};
    }
    const int error = errno;
    const char* what = error == ENOENT    ? "does not exist"
                       : error == ENOTDIR ? "is not a folder"
                                          : "cannot be read";
    std::string line = "the music folder " + folder + " " + what;
    if (error != ENOENT && error != ENOTDIR) line += std::string(" (") + std::strerror(error) + ")";
    return line + "; set CADENZA2_CARD to a folder of music";
}

const std::u16string& SkinFolderPath() {
    static const std::u16string folder = [] {
        const char* configured = getenv("CADENZA2_SKIN");
        if (configured && *configured) return SystemPathOf(TidyHostFolder(configured));
        return FolderOf(ModulePath());
    }();
    return folder;
}

std::string HostPathOf(std::u16string_view systemPath) {
    if (systemPath.empty() || systemPath[0] != u'\\') return {};
    bool ok = true;
    std::string host;
    std::u16string_view rest = systemPath;
    if (IsCardComponent(systemPath)) {
        host = CardFolder();
        rest = systemPath.substr(kCardName.size() + 1);
        if (host == "/" && !rest.empty()) host.clear();  // a card at the host root
    }
    std::string tail = Utf16ToUtf8(rest, &ok);
    if (!ok) return {};
    for (char& c : tail)
        if (c == '\\') c = '/';
    return host + tail;
}

std::u16string SystemPathOf(std::string_view hostPath, bool* ok) {
    bool valid = hostPath.find('\\') == std::string_view::npos;
    const std::string& card = CardFolder();
    std::u16string result;
    std::string_view rest = hostPath;
    bool underCard = hostPath.size() >= card.size() && hostPath.compare(0, card.size(), card) == 0 &&
                     (hostPath.size() == card.size() || hostPath[card.size()] == '/' || card == "/");
    if (underCard && !card.empty()) {
        result = u"\\SDMMC";
        rest = hostPath.substr(card == "/" ? 0 : card.size());
        if (rest == "/") rest = {};
    }
    bool utf8 = true;
    result += SlashesToBackslashes(Utf8ToUtf16(rest, &utf8));
    if (ok) *ok = valid && utf8;
    return result;
}
