// DRASKO's keyword file on fuzzed bytes and ConvertLine on fuzzed lines, against a plain
// model: the definitions are the lines that are neither comments nor blank, each its first
// 40 characters; a line converts as the conversion's steps one by one convert it, and a
// conversion that would never end stops on one of the lines of its cycle. More than 200
// definitions end the program with its error line, so such files are passed by.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "converter/line_conversion.h"
#include "tests/converter/keyword_model.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Conversions that the step-by-step rules do not decide in this many steps are not tried:
// some that do end take millions of steps, far beyond a fuzzer's time for one input.
constexpr std::size_t kPlainSteps = 1500;

std::vector<std::string> PlainDefinitions(const std::string& bytes) {
    std::vector<std::string> definitions;
    for (const std::string& line : TaglineRuleLines(bytes)) {
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;  // blank
        if (line[first] == '%' || line[first] == ';') continue;  // comment
        definitions.push_back(line.substr(0, 40));
    }
    return definitions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::string keyword_file = data.ConsumeRandomLengthString(4096);
    std::vector<std::string> definitions = PlainDefinitions(keyword_file);
    if (definitions.size() > kMostKeywords) return 0;

    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();
    std::string path = directory + "KEYS.CFG";
    WriteFuzzFile(path, keyword_file);
    KeywordsInUse& keywords = TestKeywords();
    LoadKeywordFile(Text(path), keywords.file);
    const int count = keywords.file.KeywordCount;
    FUZZ_CHECK(count == static_cast<int>(definitions.size()),
               std::to_string(count) + " definitions for " + std::to_string(definitions.size()));
    for (int i = 1; i <= count; ++i) {
        const KeywordText& definition = keywords.file.KeywordTable[i];
        FUZZ_CHECK(definition.Str() == definitions[static_cast<std::size_t>(i - 1)],
                   "definition " + std::to_string(i) + " [" + Readable(definition.Str()) + "]");
    }

    PrepareKeywordSearch(keywords.file, keywords.search);
    PlainTable plain = PlainTableOf();
    for (int lines = 0; lines < 8 && data.remaining_bytes() > 0; ++lines) {
        Text line(data.ConsumeRandomLengthString(300));
        PlainConversion expected = PlainConvertLine(plain, line, kPlainSteps);
        if (expected.kind == PlainConversion::kUndecided) continue;
        LineOutcome outcome;
        Text result = ConvertLine(keywords.search, line, outcome);
        std::string where = "table " + ShownTable(definitions) + " line [" + Readable(line.Str()) +
                            "] gave [" + Readable(result.Str()) + "]";
        if (expected.kind == PlainConversion::kEndless) {
            FUZZ_CHECK(outcome == LineOutcome::kStopped, where);
            FUZZ_CHECK(expected.cycle.count(result.Str()) == 1, where);
        } else {
            FUZZ_CHECK(outcome == LineOutcome::kConverted, where);
            FUZZ_CHECK(result == expected.line, where + " for [" + Readable(expected.line.Str()) + "]");
        }
    }
    return 0;
}
