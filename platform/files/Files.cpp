/*
 * Finds, opens, reads and identifies host files named by UTF-16 paths with backslashes. HostPathOf
 * turns each path into a host path, and an empty result is reported as a path not found.
 * FindFirstFileW reads a whole folder into a sorted list, and FindNextFileW walks that list, so
 * later changes in the folder do not show. ReadFileBytes checks the path with stat before it reads
 * through OpenFileW. Failures are told by the return value, with the reason left in SetLastError.
 */
#include "platform/files/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"

// The matching entries of one folder, read when the enumeration starts.
class FolderEnumeration {
public:
    explicit FolderEnumeration(std::vector<FindData> entries) : entries_(std::move(entries)) {}
    // Copies the next entry out; at the end it returns false and leaves *data as it was.
    bool Next(FindData* data) {
        if (next_ >= entries_.size()) return false;
        *data = entries_[next_++];
        return true;
    }

private:
    std::vector<FindData> entries_;
    size_t next_ = 0;
};

// Stands after the class because delete needs the complete type to run its destructor.
void FindHandleDeleter::operator()(FolderEnumeration* e) const {
    delete e;
}

namespace {

// Folds ASCII and Latin-1 capitals, whose small letters lie 32 higher: 0xC9 becomes 0xE9. 0xD7 is
// the multiplication sign, not a letter, and is left out. Other units compare as they are.
char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

// Wildcard match without regard to case: "*" any run of units, "?" one unit.
bool MatchesPattern(std::u16string_view pattern, std::u16string_view name) {
    // "*.*" also matches names without a dot, which the general loop would refuse.
    if (pattern == u"*.*" || pattern == u"*") return true;
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // On a mismatch the last star takes one unit more and matching resumes behind it. For
            // "*ab" and "aab", b fails against the second a, the star takes the first a, and "ab"
            // then fits. Going back to the last star is enough, so there is no recursion.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // Whatever is left of the pattern after trailing stars would need more units than the name
    // has.
    return p == pattern.size();
}

bool ByName(const FindData& a, const FindData& b) {
    int order = WideCompareNoCase(a.fileName, b.fileName);
    // Names that differ only in case are ordered by their exact units, so the result does not
    // depend on the order in which the folder was read.
    return order != 0 ? order < 0 : a.fileName < b.fileName;
}

// Follows symbolic links, so the answer describes the target.
bool StatSystemPath(const char16_t* path, struct stat* info) {
    std::string host = path ? HostPathOf(path) : std::string();
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (stat(host.c_str(), info) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

}  // namespace

FindHandle FindFirstFileW(const char16_t* pathWithPattern, FindData* data) {
    std::u16string_view full = pathWithPattern ? pathWithPattern : u"";
    size_t slash = full.rfind(u'\\');
    if (slash == std::u16string_view::npos || !data) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::u16string_view pattern = full.substr(slash + 1);
    // "\data\*.txt" splits into the folder "\data" and the pattern "*.txt". For "\*.txt" the part
    // before the slash is empty, so the root is named directly.
    std::string folder = slash == 0 ? std::string("/") : HostPathOf(full.substr(0, slash));
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir) {
        // The empty folder is tested first because opendir was not called then and errno says
        // nothing about it.
        SetLastError(folder.empty() || errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return nullptr;
    }
    std::vector<FindData> entries;
    std::string prefix = folder == "/" ? folder : folder + "/";
    while (dirent* entry = readdir(dir)) {
        std::string_view hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        // A backslash in a host name would read as a separator in a path built from it.
        if (hostName.find('\\') != std::string_view::npos) continue;
        bool utf8 = true;
        std::u16string name = Utf8ToUtf16(hostName, &utf8);
        if (!utf8 || !MatchesPattern(pattern, name)) continue;
        struct stat info;
        // Entries that vanished since readdir, and links without a target, are passed over.
        if (stat((prefix + entry->d_name).c_str(), &info) != 0) continue;
        // FIFOs, devices and sockets are no files to open: reading one may block for ever.
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        FindData found;
        found.attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        found.fileName = std::move(name);
        entries.push_back(std::move(found));
    }
    closedir(dir);
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::sort(entries.begin(), entries.end(), ByName);
    FindHandle find(new FolderEnumeration(std::move(entries)));
    // The list is not empty here, so the first entry is sure to be delivered.
    find->Next(data);
    return find;
}

BOOL FindNextFileW(FolderEnumeration* find, FindData* data) {
    if (!find || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!find->Next(data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

namespace {

// A stream for reading a regular file, opened without blocking on what the name leads to.
FILE* OpenRegularForReading(const std::string& host, const char* mode) {
    const int descriptor = OpenRegularDescriptor(host);
    if (descriptor < 0) return nullptr;
    FILE* file = fdopen(descriptor, mode);
    if (!file) {
        // Taken before close, which may change errno. The descriptor belongs to the stream only
        // once fdopen succeeds, so it is closed here otherwise.
        SetLastError(ErrorFromErrno(errno));
        close(descriptor);
    }
    return file;
}

}  // namespace

FILE* OpenFileW(const char16_t* path, const char* mode) {
    std::string host = path ? HostPathOf(path) : std::string();
    if (host.empty() || !mode) {
        SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string_view m(mode);
    // Plain read modes such as "r" and "rb" go through the regular-file check; "r+" and the
    // writing modes go to fopen.
    if (m.starts_with('r') && m.find('+') == std::string_view::npos) return OpenRegularForReading(host, mode);
    FILE* file = fopen(host.c_str(), mode);
    if (!file) SetLastError(ErrorFromErrno(errno));
    return file;
}

// Replaces the contents of bytes. An empty file succeeds with no bytes; any failure leaves bytes
// empty.
bool ReadFileBytes(const char16_t* path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    struct stat info;
    if (!StatSystemPath(path, &info)) return false;
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    FILE* file = OpenFileW(path, "rb");
    if (!file) return false;
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool failed = ferror(file) != 0;
    // Saved before fclose, which may overwrite it.
    int err = errno;
    fclose(file);
    if (failed) {
        // A read that broke off part way must not pass for the whole file.
        bytes.clear();
        SetLastError(ErrorFromErrno(err));
        return false;
    }
    return true;
}

// Anything that is not a directory counts as a normal file.
DWORD GetFileAttributesW(const char16_t* path) {
    struct stat info;
    if (!StatSystemPath(path, &info)) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// Device and inode together identify a file, so two paths that lead to the same one through links
// give the same pair. The outputs are written only on success.
bool GetFileIdentity(const char16_t* path, uint64_t* device, uint64_t* inode) {
    struct stat info;
    if (!device || !inode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!StatSystemPath(path, &info)) return false;
    *device = static_cast<uint64_t>(info.st_dev);
    *inode = static_cast<uint64_t>(info.st_ino);
    return true;
}
