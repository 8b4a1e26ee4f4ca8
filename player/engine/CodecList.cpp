/*
 * Keeps one decoder per plug-in library and picks among them by file extension. Library handles
 * are not stored: each decoder names its own module when it is unloaded. Discover has to run
 * before the extension table is first asked for, since a table with entries is reused until
 * UnloadAll empties it.
 */
#include "player/engine/CodecList.h"

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/system/DynLib.h"
#include "platform/text/Text.h"

CCodecList::CCodecList() = default;

CCodecList::~CCodecList() {
    UnloadAll();
}

void CCodecList::Discover() {
    Discover(FolderOf(ModulePath()));
}

void CCodecList::Discover(std::u16string_view folder) {
    FindData entry;
    FindHandle find = FindFirstFileW(JoinPath(folder, u"*.so").c_str(), &entry);
    if (!find) return;
    do {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        HMODULE library = LoadLibraryW(JoinPath(folder, entry.fileName).c_str());
        if (!library) continue;
        auto create = reinterpret_cast<CreateCodecFunc>(GetProcAddress(library, kCreateCodecName));
        // A decoder that could never be destroyed is not taken on.
        const bool canFree = GetProcAddress(library, kFreeCodecName) != nullptr;
        ICodec* codec = nullptr;
        if (create && canFree && create(&codec) != 0 && codec) {
            // From here the library stays loaded for as long as its decoder is listed.
            codecs_.push_back(codec);
        } else {
            FreeLibrary(library);
        }
    } while (FindNextFileW(find.get(), &entry));
}

const char16_t* const* CCodecList::ExtensionTable() {
    // An empty first slot means the table has not been built yet.
    if (!extensions_[0]) {
        size_t next = 0;
        for (ICodec* codec : codecs_) {
            const char16_t* const* list = codec->GetExtensions();
            for (size_t i = 0; list && list[i]; ++i) {
                // The last slot stays null; extensions beyond it are not listed.
                if (next + 1 >= kExtensionSlots) return extensions_;
                // Only the pointer is stored, so UnloadAll has to clear the slots along with the
                // decoders.
                extensions_[next++] = list[i];
            }
        }
    }
    return extensions_;
}

bool CCodecList::Select(std::u16string_view path) {
    const std::u16string ext = ExtensionOf(path);
    for (ICodec* codec : codecs_) {
        const char16_t* const* list = codec->GetExtensions();
        for (size_t i = 0; list && list[i]; ++i) {
            if (WideCompareNoCase(ext, list[i]) == 0) {
                selected_ = codec;
                return true;
            }
        }
    }
    // A failed choice also drops the earlier one, so Selected() then returns null.
    selected_ = nullptr;
    return false;
}

void CCodecList::UnloadAll() {
    for (ICodec* codec : codecs_) {
        // Asked for first, because the decoder no longer exists after the free call; the library
        // goes last, as it holds that function's code.
        HMODULE module = codec->GetModule();
        if (auto free = reinterpret_cast<FreeCodecFunc>(GetProcAddress(module, kFreeCodecName))) free(codec);
        FreeLibrary(module);
    }
    // With the list empty, a second call, such as the destructor's after an explicit unload, frees
    // nothing twice.
    codecs_.clear();
    for (auto& slot : extensions_) slot = nullptr;
    selected_ = nullptr;
}
