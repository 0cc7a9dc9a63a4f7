// Expanded memory and the program's own heap, carried out on the host.
//
// Expanded memory is a block store in the process's memory. Its size comes from the
// environment variable QUILO_EMS in KB (default 32768, the LIM 4.0 maximum); QUILO_EMS=0 means
// that no expanded-memory manager is installed. The store hands out whole pages of 16 KB, as
// the LIM services do, and a stream is refused when it needs more pages than are left.
#pragma once

#include <cstdint>
#include <memory>

constexpr std::int64_t kEmsPageSize = 16384;
constexpr std::int64_t kEmsDefaultKilobytes = 32768;

// LIM status codes; 0 means the operation succeeded.
enum EmsStatus : int {
    kEmsOk = 0,
    kEmsNoManager = 0x80,        // no expanded-memory manager installed
    kEmsNotEnoughPages = 0x88,   // fewer free pages than the stream needs
    kEmsOutOfRange = 0xA3,       // a transfer outside the stream's bytes
};

// The host memory of a stream's pages, taken from the system as a large block of size bytes;
// its release gives the pages back to the manager.
struct EmsMemoryRelease {
    std::uint64_t size = 0;
    std::int64_t pages = 0;
    void operator()(unsigned char* memory) const;
};

// A stream of bytes over expanded-memory pages. Bytes never written read as zero. The stream
// owns its host memory and its pages: it moves but is not copied, and a stream that goes
// gives its pages back, disposed or not.
struct EmsStream {
    std::unique_ptr<unsigned char[], EmsMemoryRelease> memory;  // none before creation
    std::int64_t size = 0;            // bytes that can be read and written
    std::int64_t position = 0;        // where the next transfer starts
    int status = kEmsNoManager;       // status of the creation
};

// True when an expanded-memory manager is installed (QUILO_EMS is not 0).
bool EmsInstalled();
// Pages the manager has in all, and those not taken by a stream.
std::int64_t EmsTotalPages();
std::int64_t EmsFreePages();

// Creates a stream of size bytes (all its pages taken at once) and returns its status, which
// also stays in stream.status. On failure no memory is held.
int EmsCreate(EmsStream& stream, std::int64_t size);
int EmsSeek(EmsStream& stream, std::int64_t position);
// Transfers count bytes at the position and moves it on; a transfer that would reach past the
// end moves nothing and returns kEmsOutOfRange.
int EmsRead(EmsStream& stream, void* buffer, std::uint32_t count);
int EmsWrite(EmsStream& stream, const void* buffer, std::uint32_t count);
// Gives the pages back; the stream is then none.
void EmsDispose(EmsStream& stream);

// Bytes the program's heap can still grow by: the data limit of the process less what it
// uses now. Without a limit there is always room.
std::int64_t HeapBytesFree();
