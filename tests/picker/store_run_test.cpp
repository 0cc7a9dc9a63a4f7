// The store's fatal paths and reports, which end or talk to the console, in driver runs.
#include <gtest/gtest.h>

#include "tests/picker/driver_run.h"
#include "tests/picker/golden_screen.h"

namespace {

// These runs cover what the store does when it can't be made or filled: a box and exit code 2, a
// plain error text, or a report that waits for Enter. A run without keys stops at the box and
// shows it; the same run with a key goes on to the program's end.
class StoreRunTest : public DriverTest {};

TEST_F(StoreRunTest, WithoutRoomInExpandedMemoryABoxEndsTheProgram) {
    struct Case {
        const char* ems_kilobytes;
        const char* capacity;
    };
    // No memory at all, too little for 1000 entries, and a capacity below zero end in the same
    // box.
    const Case cases[] = {{"0", "10"}, {"64", "1000"}, {"64", "-1"}};
    for (const Case& c : cases) {
        DriverOutcome shown = Run({"store", c.capacity}, "", {{"QUILO_EMS", c.ems_kilobytes}});
        EXPECT_TRUE(KeysRanOut(shown.run)) << c.ems_kilobytes << " KB";
        ExpectGoldenScreen(shown.screen, "no_ems_box");

        DriverOutcome ended = Run({"store", c.capacity}, "x", {{"QUILO_EMS", c.ems_kilobytes}});
        EXPECT_EQ(ended.run.exit_code, 2);
        EXPECT_EQ(OutputValue(ended.run.out, "capacity="), "");
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(ended.screen.Row(row), std::string(80, ' ')) << row;
        EXPECT_NE(ended.screen.cursor.substr(ended.screen.cursor.find(' ') + 1), "2000");
    }
}

TEST_F(StoreRunTest, AStoreThatFitsIsMade) {
    DriverOutcome result = Run({"store", "256"}, "", {{"QUILO_EMS", "64"}});
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "capacity="), "256");
    result = Run({"store", "40000"}, "");
    // A larger request is cut to 32767, the highest capacity, and is no error.
    EXPECT_EQ(OutputValue(result.run.out, "capacity="), "32767");
}

TEST_F(StoreRunTest, FatalErrorPrintsCodeAndTextAndEndsWithTheCode) {
    DriverOutcome result = Run({"fatal", " Can not find x", "1"}, "");
    EXPECT_EQ(result.run.exit_code, 1);
    EXPECT_EQ(result.run.out, "");
    // One of the two blanks after the number belongs to the text passed in.
    EXPECT_EQ(result.run.err, "Error #1  Can not find x\n");
}

TEST_F(StoreRunTest, TheMemoryOverflowReportReleasesTheStoreAndWaitsForEnter) {
    // The store is already released when the run goes on after Enter, hence store=0.
    DriverOutcome result = Run({"overflow"}, "\n");
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(result.run.out,
              "Memory overflow! Decrement MaxTagLines and try again. Sorry\n"
              "Press enter...\a\n"
              "store=0\n");
}

TEST_F(StoreRunTest, AFileLongerThanTheStoreLoadsItsFirstLines) {
    WriteIni({"MaxTagLines=32767"});
    // One line more than the highest limit; the key answers the box.
    WriteTags("BIG.TAG", NumberedTaglines(32768));
    DriverOutcome result = Run({"load", dir / "BIG.TAG"}, "x");
    EXPECT_NE(OutputValue(result.run.out, "count="), "");
    EXPECT_EQ(OutputValue(result.run.out, "count=").substr(0, 5), "32767");
}

}  // namespace
