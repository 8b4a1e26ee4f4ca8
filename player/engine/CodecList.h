// The decoder plug-ins found in the program's folder, and the choice of one per file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ICodec.h"

class CCodecList {
public:
    static constexpr size_t kExtensionSlots = 50;  // 49 extensions and the closing null

    CCodecList();
    ~CCodecList();  // unloads whatever is still loaded
    CCodecList(const CCodecList&) = delete;
    CCodecList& operator=(const CCodecList&) = delete;

    // Loads every "*.so" of the folder (a system path) and keeps one decoder from each
    // library whose CreateCodec succeeds.
    void Discover(std::u16string_view folder);
    // Discover in the program's own folder.
    void Discover();
    // The combined extension list of all plug-ins, null-terminated.
    const char16_t* const* ExtensionTable();
    // Chooses the first plug-in that lists the path's extension (case ignored).
    bool Select(std::u16string_view path);
    ICodec* Selected() const { return selected_; }
    const std::vector<ICodec*>& Codecs() const { return codecs_; }
    // Destroys every decoder through its library's FreeCodec and unloads the library.
    void UnloadAll();

private:
    std::vector<ICodec*> codecs_;  // owned through their libraries
    const char16_t* extensions_[kExtensionSlots] = {};
    ICodec* selected_ = nullptr;
};
