// The global rank of every run line: lines that compare equal share a rank, and ranks are in
// the order of CompareLines, so the merge can compare small numbers instead of texts. Worked
// out on all threads: sampled lines cut the order into ranges, each range is ranked on its
// own, and the ranges' counts are added up in order.
#pragma once

#include <cstdint>
#include <vector>

// For every run of RunsInMemory and every line of it, in the run's order: the line's rank,
// 0 for the empty line and from 1 on for the others.
std::vector<std::vector<std::uint32_t>> RankRunLines();
