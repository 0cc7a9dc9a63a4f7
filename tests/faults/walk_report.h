// How a walk test reports: the figure on standard output, every problem as a failure.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/faults/fault_walk.h"

inline void ReportWalk(const std::string& title, const WalkFigures& figures) {
    std::cout << figures.Text(title, true) << std::endl;
    ::testing::Test::RecordProperty("figure", figures.Text(title));
    EXPECT_EQ(figures.files_lost, 0) << title;
    constexpr std::size_t kShown = 40;
    for (std::size_t i = 0; i < figures.problems.size() && i < kShown; ++i) ADD_FAILURE() << figures.problems[i];
    if (figures.problems.size() > kShown)
        ADD_FAILURE() << figures.problems.size() - kShown << " more problems of the same walk";
}

// Walks the scenario of every case with walk, prints each scenario's figures and reports
// their total under title.
template <typename Case, typename ScenarioOf, typename Walk>
void WalkEveryCase(const std::string& title, const std::vector<Case>& cases,
                   ScenarioOf scenario_of, Walk walk) {
    WalkFigures total;
    for (const Case& c : cases) {
        Scenario scenario = scenario_of(c);
        WalkFigures figures = walk(scenario, c);
        std::cout << figures.Text("  " + scenario.name) << std::endl;
        total.Add(figures);
    }
    ReportWalk(title, total);
}
