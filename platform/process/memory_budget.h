// How much memory a program may really use: what the environment grants it (QUILO_MEMORY),
// else what its memory cgroup, its address-space limit and the machine leave it.
#pragma once

#include <cstdint>
#include <string_view>

// QUILO_MEMORY read as a number of bytes, with an optional K, M or G (powers of 1024).
enum class MemorySetting { kUnset, kSet, kInvalid };
MemorySetting MemoryFromEnvironment(std::uint64_t& bytes);
// The text of such a setting; false when it is no such number.
bool ParseMemorySize(std::string_view text, std::uint64_t& bytes);

// The least of: the limit of the process's memory cgroup and of every cgroup above it (v1 or
// v2), the address space RLIMIT_AS leaves beside what is mapped already, and MemAvailable.
struct MemoryRoom {
    std::uint64_t bytes = 0;
    bool address_space_bound = false;  // the address-space limit is the least
};
MemoryRoom AvailableMemory();

// Keeps the C library from reserving an address-space region per thread for its heaps: under
// an address-space limit those reservations would take much of what is granted.
void ShareHeapsAmongThreads(int heaps);
