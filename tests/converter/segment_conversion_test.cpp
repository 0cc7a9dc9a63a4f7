// The lines of a segment converted on many threads against one thread: the same bytes in
// the same order, and the same counts, the first stopped conversion included.
#include "converter/segment_conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "platform/process/worker_pool.h"
#include "tests/converter/keyword_model.h"

namespace {

// Lines of words, keywords among them, with every line end form, lines longer than 255
// characters and lines whose conversion never ends, spread at random.
std::string RandomLines(unsigned seed, std::size_t count) {
    const std::vector<std::string> words = {"teh", "cat", "Dog", "recieve", "q", "line", "x", "",
                                            "the", "TEH", "moo", "again"};
    const std::string ends[] = {"\r\n", "\n", "\r"};
    // The standard fixes what mt19937 yields for a seed, and plain remainders are used because a
    // distribution may give other numbers with another library. A seed therefore stands for the
    // same text everywhere.
    std::mt19937 random(seed);
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = random() % 12;
        for (std::size_t w = 0; w < length; ++w) lines += words[random() % words.size()] + " ";
        if (random() % 500 == 0) lines += std::string(300 + random() % 400, 'z');
        // A line ended with CR before an empty line ended with LF puts the two together as CR LF,
        // so the text can hold fewer lines than count.
        lines += ends[random() % 3];
    }
    return lines + "last line without end";
}

struct Converted {
    std::string bytes;
    long lines = 0, cut = 0, stopped = 0, first_stopped = 0;
    std::uint8_t ends = 0;
};

Converted ConvertOn(int threads, const std::string& lines) {
    WorkerPool workers;
    LimitWorkers(workers, threads);
    SegmentBatch batch;
    batch.lines = lines;
    StartConversion(workers, TestKeywords().search, batch, "\r\n");
    FinishConversion(workers, batch);
    Converted result{"",
                     batch.counts.lines,
                     batch.counts.cut_lines,
                     batch.counts.stopped_lines,
                     batch.counts.first_stopped,
                     batch.ends_met};
    // Counts and parts are read only after FinishConversion. Joining the parts in index order
    // makes the comparison independent of how many parts the text was cut into.
    for (std::size_t i = 0; i < batch.part_count; ++i) result.bytes += batch.parts[i].converted;
    return result;
}

TEST(SegmentConversion, ManyThreadsGiveWhatOneThreadGives) {
    UseTable({"teh THE", "recieve receive", "q qz", "cat DOG", "dog cat", "moo"});
    for (unsigned seed : {1u, 2u}) {
        const std::string lines = RandomLines(seed, 30000);
        Converted one = ConvertOn(1, lines);
        // These floors prove that the random text holds cut lines, stopped lines and all three
        // line ends; without them the comparisons below could pass on text that tests nothing. The
        // first asks for 20000 of the 30000 lines because some ends merge.
        EXPECT_GT(one.lines, 20000);
        EXPECT_GT(one.cut, 0);
        EXPECT_GT(one.stopped, 0);
        EXPECT_EQ(one.ends, kCrLfBit | kLfBit | kCrBit);
        for (int threads : {2, 5, 16}) {
            Converted many = ConvertOn(threads, lines);
            // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
            EXPECT_TRUE(many.bytes == one.bytes) << seed << ", " << threads << " threads";
            EXPECT_EQ(many.lines, one.lines) << seed << ", " << threads << " threads";
            EXPECT_EQ(many.cut, one.cut) << seed << ", " << threads << " threads";
            EXPECT_EQ(many.stopped, one.stopped) << seed << ", " << threads << " threads";
            EXPECT_EQ(many.first_stopped, one.first_stopped) << seed << ", " << threads << " threads";
            EXPECT_EQ(many.ends, one.ends) << seed << ", " << threads << " threads";
        }
    }
}

}  // namespace
