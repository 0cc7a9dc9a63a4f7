// An array of plain values in large memory (see platform/process/large_memory.h), for the sorter's
// whole files and their line tables. Its values are always written before they are read, so
// they are never cleared.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/process/large_memory.h"

struct LargeMemoryRelease {
    std::uint64_t size = 0;
    void operator()(void* memory) const { GiveBackLargeMemory(memory, size); }
};

template <typename T>
struct LargeArray {
    static_assert(std::is_trivially_copyable_v<T>, "the values are copied as bytes");
    std::unique_ptr<T[], LargeMemoryRelease> items;
    std::uint64_t count = 0;
    std::uint64_t capacity = 0;

    T* data() { return items.get(); }
    const T* data() const { return items.get(); }
    std::uint64_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](std::uint64_t index) { return items[index]; }
    const T& operator[](std::uint64_t index) const { return items[index]; }
    T* begin() { return items.get(); }
    T* end() { return items.get() + count; }
    const T* begin() const { return items.get(); }
    const T* end() const { return items.get() + count; }
    T& back() { return items[count - 1]; }

    // Keeps what fits; memory is made only to grow. Throws std::bad_alloc when there is none.
    void Resize(std::uint64_t new_count) {
        if (new_count > capacity) {
            const std::uint64_t bytes = new_count * sizeof(T);
            void* memory = TakeLargeMemory(bytes);
            if (memory == nullptr) throw std::bad_alloc();
            std::unique_ptr<T[], LargeMemoryRelease> grown(static_cast<T*>(memory), LargeMemoryRelease{bytes});
            if (count > 0) std::memcpy(grown.get(), items.get(), count * sizeof(T));
            items = std::move(grown);
            capacity = new_count;
        }
        count = new_count;
    }
};

// The bytes of a whole file.
using ByteBuffer = LargeArray<char>;
