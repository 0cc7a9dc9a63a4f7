/*
 * Keeps taglines in an expanded memory stream as fixed slots, each the raw image of one Text.
 * Reads and writes first pass through one bounds check and seek, which also refuses when no store
 * exists, so calls after a release do nothing. Low heap is tested after creating and after each
 * write, and releases the store.
 */
#include "picker/tagline_store.h"

#include <algorithm>
#include <string>

#include "platform/pc/crt_window.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "screen/boxes.h"
#include "screen/cursor.h"

namespace {

// Every slot access is one seek and one transfer of the whole slot; nothing is cached.
bool SeekSlot(TaglineStore& store, std::int32_t index) {
    if (!store.exists || index < 1 || index > store.capacity) return false;
    // Entries count from 1, offsets from 0: entry 1 lies at 0, entry 3 at 512.
    return EmsSeek(store.stream, static_cast<std::int64_t>(index - 1) * kTaglineSlotSize) ==
           kEmsOk;
}

}  // namespace

bool EmsPresent() { return EmsInstalled(); }

std::int32_t TaglineCapacity(std::int32_t max_tag_lines) {
    return std::min(max_tag_lines, kMaxTaglineCount);
}

void CreateTaglineStore(TaglineStore& store, std::int32_t capacity, std::uint8_t box_attr,
                        const CursorRecord& cursor) {
    ReleaseTaglineStore(store);
    capacity = TaglineCapacity(capacity);
    if (EmsPresent()) {
        std::int64_t size = static_cast<std::int64_t>(capacity) * kTaglineSlotSize;
        if (EmsCreate(store.stream, size) == kEmsOk) {
            store.exists = true;
            store.capacity = capacity;
        } else {
            EmsDispose(store.stream);
        }
    }
    // The report releases the store, so exists is false afterwards and the code below ends the
    // program; a heap that runs out here is as final as missing expanded memory.
    if (LowMemory()) MemoryOverflowReport(store);
    if (store.exists) return;
    MessageBox("Can not load array in EMS. Is there any EMS available?|Quitting...", 10, 10, 70,
               13, box_attr);
    ClrScr();
    ShowCursor(cursor);
    ProgramExit(2);
}

void ReadTagline(TaglineStore& store, std::int32_t index, Text& text) {
    if (!SeekSlot(store, index)) return;
    // Read into a slot of its own, so a transfer that fails halfway leaves the caller's text
    // untouched.
    Text slot;
    if (EmsRead(store.stream, &slot, kTaglineSlotSize) == kEmsOk) text = slot;
}

void WriteTagline(TaglineStore& store, std::int32_t index, const Text& text) {
    if (!SeekSlot(store, index)) return;
    EmsWrite(store.stream, &text, kTaglineSlotSize);
    // The store may be gone when this returns; a caller that goes on writing then has its calls
    // ignored.
    if (LowMemory()) MemoryOverflowReport(store);
}

void ReleaseTaglineStore(TaglineStore& store) {
    EmsDispose(store.stream);
    store.exists = false;
    store.capacity = 0;
}

void FatalError(std::string_view text, int code) {
    ConsoleErrorLine("Error #" + std::to_string(code) + " " + std::string(text));
    ProgramExit(code);
}

bool LowMemory() { return HeapBytesFree() < 4096; }

void MemoryOverflowReport(TaglineStore& store) {
    ReleaseTaglineStore(store);
    ConsoleWriteLine("Memory overflow! Decrement MaxTagLines and try again. Sorry");
    ConsoleWriteLine("Press enter...\a");
    Text answer;
    ConsoleReadLine(answer);
}
