// The picker's preview of the tagline under the bar: the lines the message would get.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "popup/tagline_preview.h"
#include "util/transforms.h"

namespace {

class TaglinePreviewTest : public ::testing::Test {
protected:
    PopupRunRecord run;
    SettingsRecord settings;
    TaglinePreview preview;

    void SetUp() override {
        run.MessageInfo.Receiver = "Piet van Jansen";
        settings.YourTown = "Tilburg";
        settings.Marker = ".!.";
        settings.TagWrap = 20;
        settings.Def = "the old def";
        preview = PreviewOfAppend(run, settings);
    }

    std::vector<std::string> Lines(const char* tagline, const PickerToggles& toggles) const {
        std::vector<std::string> lines;
        for (const Text& line : preview(Text(tagline), toggles)) lines.push_back(line.Str());
        return lines;
    }
};

TEST_F(TaglinePreviewTest, ShowsTheLinesAsTheMessageGetsThem) {
    struct Case {
        const char* tagline;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Hi {FIRSTNAME} from {YOURTOWN}", {".!. Hi Piet from Tilburg"}},
        {"Wrapped where the words of this line pass twenty",
         {".!. Wrapped where the ", ".!. words of this line ", ".!. pass twenty"}},  // as written
        {"One/Ntwo", {".!. One", ".!. two"}},
        {"/RSecret", {".!. " + Rot13(Text("Secret")).Str()}},
        {"/hAbc", {".!. \x92\xE1\x87"}},
        {"{DEF}", {".!. the new def"}},  // as D left it in the picker
    };
    PickerToggles toggles = TogglesOf(settings);
    toggles.Def = "the new def";
    for (const Case& c : cases) EXPECT_EQ(Lines(c.tagline, toggles), c.lines) << c.tagline;
}

TEST_F(TaglinePreviewTest, TheRandomLineIsNeitherShownNorDrawn) {
    run.RandomLines.Lines[1] = "a random line";
    run.RandomLines.Count = 2;
    std::srand(7);
    const int next_draw = std::rand();
    std::srand(7);
    EXPECT_EQ(Lines("Say {RANDOM}", TogglesOf(settings)), std::vector<std::string>{".!. Say {RANDOM}"});
    EXPECT_EQ(std::rand(), next_draw);
}

}  // namespace
