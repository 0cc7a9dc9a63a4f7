// Helpers of the file layer for DOS names on the host (internal to platform/).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// A DOS path in host form: "\" turned into "/", a leading drive ("C:") dropped.
std::string HostPathForm(std::string_view dos_path);
// The last component of a host path (the whole path when it has no "/").
std::string HostNameOf(std::string_view host_path);

// The DOS attributes of a host entry: directory, read-only (no owner write bit), hidden (a
// name beginning with "."), archive for every plain file, system for anything else.
std::uint8_t DosAttributesOf(std::string_view host_name, mode_t mode);
// The packed DOS stamp (date << 16 | time) of a host time, in local time.
std::uint32_t DosPackedTime(time_t host_time);
