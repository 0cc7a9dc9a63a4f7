// The bundled sample, as the README runs it: Enter picks the first tagline, and the message
// shown afterwards carries it with its macros filled in.
#include <filesystem>

#include "tests/popup/popup_fixture.h"

namespace {

TEST(Sample, RunsThePopUpOnTheSampleMessage) {
    ProgramRun run;
    run.args = {QUILO_SOURCE_DIR "/sample/run", QUILO_SAMPLE_BUILD_DIR};
    run.input = Key::kEnter;
    RunResult result = RunProgram("/bin/bash", run);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(".!. Hello Piet, this tagline was chosen just for you.\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("___ QUILO 1.12 Greetings from Tilburg\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("It even knows your first name, Piet.\n"), std::string::npos)
        << result.out;
    // The scratch copy goes; the sample itself is never touched.
    std::string scratch = result.out.substr(result.out.rfind("scratch directory: ") + 19);
    scratch = scratch.substr(0, scratch.find('\n'));
    ASSERT_EQ(scratch.rfind("/tmp/quilo-sample.", 0), 0u) << scratch;
    std::filesystem::remove_all(scratch);
}

}  // namespace
