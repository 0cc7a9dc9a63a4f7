#include "picker/tagline_store.h"

#include <algorithm>
#include <string>

#include "platform/pc/crt_window.h"
#include "platform/pc/ems.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "screen/boxes.h"
#include "screen/cursor.h"
#include "settings/settings.h"

std::int16_t TaglineCount = 0;
bool TaglinesModified = false;

namespace {

EmsStream store_stream;
bool store_exists = false;
std::int32_t store_capacity = 0;

// Every slot access is one seek and one transfer of the whole slot; nothing is cached.
bool SeekSlot(std::int32_t index) {
    if (!store_exists || index < 1 || index > store_capacity) return false;
    return EmsSeek(store_stream, static_cast<std::int64_t>(index - 1) * kTaglineSlotSize) ==
           kEmsOk;
}

}  // namespace

bool EmsPresent() { return EmsInstalled(); }

std::int32_t TaglineCapacity(std::int32_t max_tag_lines) {
    return std::min(max_tag_lines, kMaxTaglineCount);
}

void CreateTaglineStore(std::int32_t capacity) {
    ReleaseTaglineStore();
    capacity = TaglineCapacity(capacity);
    if (EmsPresent()) {
        std::int64_t size = static_cast<std::int64_t>(capacity) * kTaglineSlotSize;
        if (EmsCreate(store_stream, size) == kEmsOk) {
            store_exists = true;
            store_capacity = capacity;
        } else {
            EmsDispose(store_stream);
        }
    }
    if (LowMemory()) MemoryOverflowReport();
    if (store_exists) return;
    MessageBox("Can not load array in EMS. Is there any EMS available?|Quitting...", 10, 10, 70,
               13, static_cast<std::uint8_t>(Settings.RevHigh));
    ClrScr();
    ShowCursor();
    ProgramExit(2);
}

void ReadTagline(std::int32_t index, Text& text) {
    if (!SeekSlot(index)) return;
    Text slot;
    if (EmsRead(store_stream, &slot, kTaglineSlotSize) == kEmsOk) text = slot;
}

void WriteTagline(std::int32_t index, const Text& text) {
    if (!SeekSlot(index)) return;
    EmsWrite(store_stream, &text, kTaglineSlotSize);
    if (LowMemory()) MemoryOverflowReport();
}

void ReleaseTaglineStore() {
    EmsDispose(store_stream);
    store_exists = false;
    store_capacity = 0;
}

bool TaglineStoreExists() { return store_exists; }

std::int32_t TaglineStoreCapacity() { return store_capacity; }

void FatalError(std::string_view text, int code) {
    ConsoleErrorLine("Error #" + std::to_string(code) + " " + std::string(text));
    ProgramExit(code);
}

bool LowMemory() { return HeapBytesFree() < 4096; }

void MemoryOverflowReport() {
    ReleaseTaglineStore();
    ConsoleWriteLine("Memory overflow! Decrement MaxTagLines and try again. Sorry");
    ConsoleWriteLine("Press enter...\a");
    Text answer;
    ConsoleReadLine(answer);
}
