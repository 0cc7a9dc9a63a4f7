// A fresh configure on a machine without GoogleTest and Google Benchmark: the programs are
// configured, the tests and benchmarks are left out with a line that says so.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

TEST(Configure, WithoutTheTestLibrariesLeavesTheTestsOut) {
    TempDir build;
    ProgramRun run;
    run.args = {"-S", QUILO_SOURCE_DIR, "-B", build.path, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"};
    RunResult result = RunProgram(QUILO_CMAKE, run);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("GoogleTest was not found (Debian: apt-get install libgtest-dev)"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("Google Benchmark was not found"), std::string::npos) << result.out;
    EXPECT_TRUE(PathExists(build / "popup/Makefile") || PathExists(build / "build.ninja"));
    EXPECT_FALSE(PathExists(build / "tests"));
    EXPECT_FALSE(PathExists(build / "bench"));
}

}  // namespace
