// The runs' current lines during the merge on ranks (a rank compares as the lines do; rank 0
// is the empty line), as the merge loop looks them up: a tree over the runs that gives the
// smallest line and the first run that holds it, and how many runs show each of the few
// ranks shown at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// A rank no line has: a run without a current line (none left, taken, or the empty line).
constexpr std::uint32_t kNoLine = std::numeric_limits<std::uint32_t>::max();

// Every run's current line as its rank, in a tree whose every node holds the smallest rank
// of its subtrees together with the first run that shows it: the smallest line and its first
// run are read at the root, and the first run from a given one on whose line ranks at most a
// bound is found on one way down.
struct RunTree {
    std::size_t leaves = 1;
    std::vector<std::uint64_t> nodes;  // rank in the high half, run in the low half

    static std::uint64_t Node(std::uint32_t rank, std::size_t run) {
        return static_cast<std::uint64_t>(rank) << 32 | static_cast<std::uint32_t>(run);
    }
    // Nodes below this hold ranks at most bound.
    static std::uint64_t Above(std::uint32_t bound) { return (static_cast<std::uint64_t>(bound) + 1) << 32; }

    void Build(const std::vector<std::uint32_t>& ranks) {
        leaves = 1;
        while (leaves < ranks.size()) leaves *= 2;
        nodes.assign(2 * leaves, Node(kNoLine, 0));
        for (std::size_t run = 0; run < ranks.size(); ++run) nodes[leaves + run] = Node(ranks[run], run);
        for (std::size_t node = leaves - 1; node >= 1; --node) nodes[node] = std::min(nodes[2 * node], nodes[2 * node + 1]);
    }

    void Set(std::size_t run, std::uint32_t rank) {
        std::size_t node = leaves + run;
        nodes[node] = Node(rank, run);
        for (node /= 2; node >= 1; node /= 2) {
            const std::uint64_t least = std::min(nodes[2 * node], nodes[2 * node + 1]);
            if (nodes[node] == least) return;
            nodes[node] = least;
        }
    }

    std::uint32_t Least() const { return static_cast<std::uint32_t>(nodes[1] >> 32); }
    std::size_t FirstOfLeast() const { return static_cast<std::uint32_t>(nodes[1]); }

    // The first run from `from` on whose rank is at most bound; -1 when there is none.
    long FirstAtMost(std::size_t from, std::uint32_t bound) const {
        if (from >= leaves) return -1;
        const std::uint64_t above = Above(bound);
        std::size_t node = leaves + from;
        if (from == 0) {
            if (nodes[1] >= above) return -1;
            node = 1;
        } else if (nodes[node] >= above) {
            // Up to the first subtree to the right whose smallest rank is within the bound.
            for (;;) {
                while (node > 1 && (node & 1) != 0) node /= 2;
                if (node == 1) return -1;
                ++node;
                if (nodes[node] < above) break;
            }
        }
        while (node < leaves) {
            node *= 2;
            if (nodes[node] >= above) ++node;
        }
        return static_cast<long>(node - leaves);
    }
};

// How many runs show each rank, for the few ranks shown at a time: open addressing.
struct RankCounts {
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> counts;
    std::size_t mask = 0;

    void Init(std::size_t runs) {
        std::size_t size = 16;
        while (size < runs * 4) size *= 2;
        keys.assign(size, kNoLine);
        counts.assign(size, 0);
        mask = size - 1;
    }
    std::size_t Home(std::uint32_t rank) const { return (rank * 2654435761u) & mask; }
    std::size_t Slot(std::uint32_t rank) const {
        std::size_t slot = Home(rank);
        while (keys[slot] != kNoLine && keys[slot] != rank) slot = (slot + 1) & mask;
        return slot;
    }
    std::uint32_t Add(std::uint32_t rank) {
        const std::size_t slot = Slot(rank);
        keys[slot] = rank;
        return ++counts[slot];
    }
    std::uint32_t Remove(std::uint32_t rank) {
        std::size_t slot = Slot(rank);
        const std::uint32_t left = --counts[slot];
        if (left > 0) return left;
        // The entries after it that would no longer be found move into the gap.
        for (std::size_t next = (slot + 1) & mask; keys[next] != kNoLine; next = (next + 1) & mask) {
            const std::size_t home = Home(keys[next]);
            const bool stays = slot <= next ? (home > slot && home <= next) : (home > slot || home <= next);
            if (stays) continue;
            keys[slot] = keys[next];
            counts[slot] = counts[next];
            slot = next;
        }
        keys[slot] = kNoLine;
        counts[slot] = 0;
        return 0;
    }
};
