#include "platform/pc/ems.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/process/host.h"
#include "platform/process/large_memory.h"

namespace {

// Pages taken by the streams that exist now.
std::int64_t pages_in_use = 0;

// The manager's size in KB. A value that is not a plain decimal number counts as unset.
std::int64_t ManagerKilobytes() {
    std::string value = GetEnvironment("QUILO_EMS");
    if (value.empty() || value.size() > 9) return kEmsDefaultKilobytes;
    std::int64_t kilobytes = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return kEmsDefaultKilobytes;
        kilobytes = kilobytes * 10 + (c - '0');
    }
    return kilobytes;
}

}  // namespace

bool EmsInstalled() { return ManagerKilobytes() > 0; }

std::int64_t EmsTotalPages() { return ManagerKilobytes() * 1024 / kEmsPageSize; }

std::int64_t EmsFreePages() {
    std::int64_t free_pages = EmsTotalPages() - pages_in_use;
    return free_pages > 0 ? free_pages : 0;
}

int EmsCreate(EmsStream& stream, std::int64_t size) {
    // A stream created anew gives its former pages back first.
    EmsDispose(stream);
    if (!EmsInstalled()) return stream.status = kEmsNoManager;
    if (size < 0) return stream.status = kEmsOutOfRange;
    std::int64_t pages = (size + kEmsPageSize - 1) / kEmsPageSize;
    if (pages > EmsFreePages()) return stream.status = kEmsNotEnoughPages;
    if (pages > 0) {
        // A large block: the system hands it out zeroed and lazily, so a store costs nothing
        // until it is written and unwritten slots read as empty texts; in huge pages, filling
        // it takes a few page faults rather than one for every 4 KB.
        const auto bytes = static_cast<std::uint64_t>(pages) * kEmsPageSize;
        stream.memory = std::unique_ptr<unsigned char[], EmsMemoryRelease>(
            static_cast<unsigned char*>(TakeLargeMemory(bytes)), EmsMemoryRelease{bytes, pages});
        if (stream.memory == nullptr) return stream.status = kEmsNotEnoughPages;
        pages_in_use += pages;
    }
    stream.size = size;
    return stream.status = kEmsOk;
}

void EmsMemoryRelease::operator()(unsigned char* memory) const {
    GiveBackLargeMemory(memory, size);
    pages_in_use -= pages;
}

int EmsSeek(EmsStream& stream, std::int64_t position) {
    if (stream.status != kEmsOk) return stream.status;
    if (position < 0 || position > stream.size) return kEmsOutOfRange;
    stream.position = position;
    return kEmsOk;
}

int EmsRead(EmsStream& stream, void* buffer, std::uint32_t count) {
    if (stream.status != kEmsOk) return stream.status;
    if (count > stream.size - stream.position) return kEmsOutOfRange;
    if (count > 0) std::memcpy(buffer, stream.memory.get() + stream.position, count);
    stream.position += count;
    return kEmsOk;
}

int EmsWrite(EmsStream& stream, const void* buffer, std::uint32_t count) {
    if (stream.status != kEmsOk) return stream.status;
    if (count > stream.size - stream.position) return kEmsOutOfRange;
    if (count > 0) std::memcpy(stream.memory.get() + stream.position, buffer, count);
    stream.position += count;
    return kEmsOk;
}

void EmsDispose(EmsStream& stream) { stream = EmsStream(); }

std::int64_t HeapBytesFree() {
    // The limit is read once: only the process itself could change it, and the check runs
    // after every tagline written.
    static const rlimit limit = [] {
        rlimit read{};
        if (getrlimit(RLIMIT_DATA, &read) != 0) read.rlim_cur = RLIM_INFINITY;
        return read;
    }();
    if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::int64_t>::max();
    // The data field of statm (the sixth) counts the pages of data and heap the limit covers.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return std::numeric_limits<std::int64_t>::max();
    unsigned long fields[6] = {};
    int read = std::fscanf(statm, "%lu %lu %lu %lu %lu %lu", &fields[0], &fields[1], &fields[2],
                           &fields[3], &fields[4], &fields[5]);
    std::fclose(statm);
    if (read != 6) return std::numeric_limits<std::int64_t>::max();
    std::int64_t used = static_cast<std::int64_t>(fields[5]) * sysconf(_SC_PAGESIZE);
    std::int64_t free_bytes = static_cast<std::int64_t>(limit.rlim_cur) - used;
    return free_bytes > 0 ? free_bytes : 0;
}
