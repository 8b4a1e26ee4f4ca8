// Handles for objects the caller holds by value-less handle (GDI objects, drawing
// contexts): a slot index plus a generation, so a stale or made-up handle is recognised
// instead of followed. Slots are reused; the table only grows. Internal to the platform.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

template <typename T>
class HandleTable {
public:
    // 0 when the table is full.
    uintptr_t Add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots) return 0;
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return Encode(index, slot.generation);
    }

    T* Find(uintptr_t handle) {
        const uint32_t index = static_cast<uint32_t>(handle & kIndexMask);
        if (index == 0 || index > slots_.size()) return nullptr;
        Slot& slot = slots_[index - 1];
        if (!slot.value || Encode(index - 1, slot.generation) != handle) return nullptr;
        return &*slot.value;
    }

    bool Remove(uintptr_t handle) {
        if (Find(handle) == nullptr) return false;
        const uint32_t index = static_cast<uint32_t>(handle & kIndexMask) - 1;
        Slot& slot = slots_[index];
        slot.value.reset();
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
        return true;
    }

    std::mutex& Mutex() { return mutex_; }

private:
    static constexpr uintptr_t kIndexBits = 20;
    static constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = 0xFFF;
    static constexpr size_t kMaxSlots = kIndexMask - 1;

    struct Slot {
        uint32_t generation = 1;
        std::optional<T> value;
    };

    static uintptr_t Encode(uint32_t index, uint32_t generation) {
        return (uintptr_t{generation} << kIndexBits) | (index + 1);
    }

    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace platform
