// The tagline store: the loaded taglines as 256-byte slots in expanded memory, entries
// 1..count. The pop-up's run owns it: the picker fills it and hands back an entry, and the
// run releases it at its end. Also the expanded-memory presence test and the fatal error
// report of the pop-up's start-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/ems.h"
#include "platform/text/text.h"
#include "screen/cursor.h"

// The most entries the count can count.
constexpr std::int32_t kMaxTaglineCount = 32767;
constexpr std::int32_t kTaglineSlotSize = 256;
static_assert(sizeof(Text) == kTaglineSlotSize, "a slot holds one text whole");

struct TaglineStore {
    EmsStream stream;
    bool exists = false;
    std::int32_t capacity = 0;  // slots; 0 while there is no store
    std::int16_t count = 0;     // entries of the loaded tagline file
    bool modified = false;      // an entry was edited since the last load or save
};

// True when an expanded-memory manager is installed.
bool EmsPresent();

// Releases any store, then makes one of capacity slots. Returns only when the store exists:
// without it the program ends with exit code 2 after a message box in box_attr, the cursor
// shown in its shape.
void CreateTaglineStore(TaglineStore& store, std::int32_t capacity, std::uint8_t box_attr,
                        const CursorRecord& cursor);
// Slots outside 1..capacity, and every slot while there is no store, read as nothing (the text
// is left as it was) and are not written.
void ReadTagline(TaglineStore& store, std::int32_t index, Text& text);
void WriteTagline(TaglineStore& store, std::int32_t index, const Text& text);
void ReleaseTaglineStore(TaglineStore& store);

// The capacity the store and the loader use for a MaxTagLines setting: cut to what the
// count can count.
std::int32_t TaglineCapacity(std::int32_t max_tag_lines);

// "Error #" + code + " " + text on standard error, then the end with that exit code. The
// text may be longer than a text, so that a long path it names shows whole.
[[noreturn]] void FatalError(std::string_view text, int code);

// True when fewer than 4096 bytes of the heap are free.
bool LowMemory();
// The report of a heap that runs out: the store is released, the user told and asked for
// Enter; the program goes on without a store.
void MemoryOverflowReport(TaglineStore& store);
