// A run's lines kept in memory from the moment its run file is written, in the order of the
// file, so that the merge reads them without reading the files back.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sorter/large_array.h"

struct RunLines {
    // The bytes of the file the lines stand in, shared by every run cut from it.
    std::shared_ptr<const ByteBuffer> bytes;
    std::vector<std::uint64_t> starts;
    std::vector<std::uint8_t> lengths;  // every line holds at most 255 characters
    bool in_order = true;  // the lines are in the order of CompareLines, each one once

    std::size_t size() const { return starts.size(); }
    std::string_view Line(std::size_t index) const {
        return std::string_view(bytes->data() + starts[index], lengths[index]);
    }
};
