/*
 * Computes in memory the console text and output bytes to expect from a run of the sorter.
 * ModelVelmor picks the line end, places an existing output as run 1, then passes each input to
 * SortInputFile, which appends one cleaned, sorted run per chunk of at most 10000 lines. MergeRuns
 * reads those runs back through the same ModelReader and joins them. Model holds the shared state,
 * so line_end and display_name must be set before an input is sorted. Lines are compared through
 * ModelCompareLines throughout, so sorting, duplicate removal and merging agree on what is equal.
 */
#include "tests/sorter/velmor_model.h"

#include <cstdint>
#include <utility>

#include "platform/text/codepage.h"

namespace {

// A tagline file read as the line rule says: a line ends at CR LF, at a CR alone or at an LF
// alone, 1Ah ends the file, 255 characters are kept and the rest skipped (and counted).
struct ModelReader {
    std::string bytes;
    std::size_t position = 0;
    long long cut = 0;

    // The 1Ah is seen but not consumed, so from there on AtEnd stays true and ReadLine returns
    // empty lines without moving.
    bool AtEnd() const { return position >= bytes.size() || bytes[position] == '\x1A'; }

    std::string ReadLine() {
        std::string line;
        std::size_t length = 0;
        while (position < bytes.size() && bytes[position] != '\r' && bytes[position] != '\n' &&
               bytes[position] != '\x1A') {
            // length goes on counting past the 255 characters kept: a line of 300 is stored as
            // 255, read to its end and adds one to cut.
            if (line.size() < 255) line += bytes[position];
            ++length;
            ++position;
        }
        if (length > 255) ++cut;
        // A CR takes a following LF with it, but an LF takes nothing: LF CR is two line ends with
        // an empty line between them.
        if (position < bytes.size() && bytes[position] == '\r') {
            ++position;
            if (position < bytes.size() && bytes[position] == '\n') ++position;
        } else if (position < bytes.size() && bytes[position] == '\n') {
            ++position;
        }
        return line;
    }
};

// The line end of a file's lines: the one form that all its line ends have (up to its 1Ah),
// else CR LF.
std::string LineEndOf(const std::string& bytes) {
    bool cr_lf = false, cr = false, lf = false;
    for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A'; ++at) {
        // The pair is tested first and stepped over whole; otherwise its LF would also set lf and
        // the file would look mixed.
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
            cr_lf = true;
            ++at;
        } else if (bytes[at] == '\r') {
            cr = true;
        } else if (bytes[at] == '\n') {
            lf = true;
        }
    }
    if (cr && !cr_lf && !lf) return "\r";
    if (lf && !cr_lf && !cr) return "\n";
    return "\r\n";
}

std::string RunNumber(int number) {
    std::string digits = std::to_string(number);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return digits;
}

bool Less(const std::string& a, const std::string& b) { return ModelCompareLines(a, b) < 0; }

// The pivot is whatever slot[m] holds at each comparison, so a swap that moves the middle line
// changes it in mid-partition and one pass can leave the range unsorted. From d b e c a the first
// pass makes a b d c e; the second sorts it. The caller therefore repeats passes until no
// inversion is left.
void QuickSortRange(std::vector<std::string>& slot, int lo, int hi) {
    int i = lo;
    int j = hi;
    int m = (lo + hi) / 2;
    do {
        while (Less(slot[i], slot[m])) i = i + 1;
        while (Less(slot[m], slot[j])) j = j - 1;
        if (i <= j) {
            std::swap(slot[i], slot[j]);
            i = i + 1;
            j = j - 1;
        }
    } while (i <= j);
    if (lo < j) QuickSortRange(slot, lo, j);
    if (i < hi) QuickSortRange(slot, i, hi);
}

struct Model {
    std::string out;
    std::vector<std::string> runs;  // the run files' bytes, run 1 first
    long long total_input = 0;
    long long total_sorted = 0;
    // The line read after a chunk was full, which opens the next chunk. It is empty again whenever
    // SortInputFile returns, so nothing carries over into the next input.
    std::string pending;
    std::string display_name;
    std::string line_end = "\r\n";

    void SortInputFile(const std::string& name, const std::string& bytes) {
        ModelReader input{bytes};
        while (!input.AtEnd() || !pending.empty()) {
            runs.emplace_back();
            const std::string number = RunNumber(static_cast<int>(runs.size()));
            out += display_name + ":" + number + "  ";

            std::vector<std::string> slot(1);  // slot 0 unused
            int n = 0;
            // Empty also stands for "nothing held over": a blank line read just after a full chunk
            // is replaced here, or ends the loop at the end of the file, and is never counted in
            // total_input.
            if (pending.empty()) pending = input.ReadLine();
            while (true) {
                if (n == 10000) break;
                n = n + 1;
                slot.push_back(pending);
                pending.clear();
                if (input.AtEnd()) break;
                pending = input.ReadLine();
            }
            total_input += n;
            out += ModelRightAligned(n, 5) + " lines";

            for (int k = 1; k <= n; ++k) {
                std::string& text = slot[k];
                for (char& c : text) {
                    if (c == '\0' || c == '\t' || c == '\xFF') c = ' ';
                }
                while (!text.empty() && text.back() == ' ') text.pop_back();
                bool visible = false;
                // The cast matters: bytes from 80h up would be negative as signed char and a line
                // made only of them would be taken for blank.
                for (char c : text) visible = visible || static_cast<unsigned char>(c) > 0x20;
                if (!visible) text.clear();
            }

            const std::string prefix = "\xFE " + display_name + ":" + number + "  " +
                                       ModelRightAligned(n, 5) + " lines   Sorting ";
            // Eight bits wide, so the pass number shown goes from 255 back to 0.
            std::uint8_t passes = 0;
            while (true) {
                int inversions = 0;
                for (int k = 1; k <= n - 1; ++k) {
                    // Only neighbouring pairs are counted, which is enough to tell whether the
                    // chunk is sorted. For d b e c a the meter shows pass 0 with 3, pass 1 with 1,
                    // then pass 2 with 0.
                    if (Less(slot[k + 1], slot[k])) ++inversions;
                }
                if (inversions == 0) break;
                out += "\r" + prefix + ModelRightAligned(passes, 5) + " " +
                       ModelRightAligned(inversions, 5);
                passes = static_cast<std::uint8_t>(passes + 1);
                QuickSortRange(slot, 1, n);
            }
            out += "\r" + prefix + ModelRightAligned(passes, 5) + " " + ModelRightAligned(0, 5);

            // Equal lines are neighbours after the sort. The first of each group stays and the
            // others are emptied, so among Fox and fox the spelling that the sort left in front
            // survives.
            int k = 1;
            while (k < n) {
                int step = 1;
                while (k + step <= n && ModelCompareLines(slot[k + step], slot[k]) == 0) {
                    slot[k + step].clear();
                    step = step + 1;
                }
                k = k + step;
            }

            int written = 0;
            for (int s = 1; s <= n; ++s) {
                // Blank lines and emptied duplicates are both passed over here, so both end up in
                // the "deleted" total.
                if (!slot[s].empty()) {
                    runs.back() += slot[s] + line_end;
                    ++written;
                }
            }
            out += "   " + ModelRightAligned(written, 5) + " lines\n";
            total_sorted += written;
        }
        if (input.cut == 1) {
            out += "\xFE " + name + ": 1 line longer than 255 characters, cut to its first 255\n";
        } else if (input.cut > 1) {
            out += "\xFE " + name + ": " + std::to_string(input.cut) +
                   " lines longer than 255 characters, cut to their first 255\n";
        }
    }

    // Needs at least one run, since the winner w starts at run 1. Runs are taken in the order they
    // hold: an existing output is not sorted first, so its delta, beta comes out as delta, beta.
    std::string MergeRuns() {
        const int n = static_cast<int>(runs.size());
        std::vector<ModelReader> reader(n + 1);
        std::vector<std::string> current(n + 1);
        std::vector<bool> at_end(n + 1);
        for (int i = 1; i <= n; ++i) {
            reader[i].bytes = runs[i - 1];
            current[i] = reader[i].ReadLine();
            // at_end[i] says that nothing follows current[i]; the run's last line may still be
            // waiting in current[i].
            at_end[i] = reader[i].AtEnd();
        }
        auto read_next = [&](int i) {
            current[i] = reader[i].ReadLine();
            at_end[i] = reader[i].AtEnd();
        };
        int progress_step = 25000 / (n + 10);
        // From 24991 runs on the division gives 0, which the modulo below could not take. With 2
        // runs the step is 2083.
        if (progress_step < 1) progress_step = 1;

        std::string output;
        int w = 1;
        long long merged = 0;
        std::string last_written;
        bool done = false;
        while (!done) {
            for (int i = 1; i <= n; ++i) {
                // An empty line compares below every other and would win, so runs without a
                // current line are left out.
                if (i == w || current[i].empty()) continue;
                while (ModelCompareLines(current[i], current[w]) == 0 && !at_end[i]) read_next(i);
                // Only a smaller line takes over; on a tie the present winner stays, and its
                // spelling is the one written.
                if (ModelCompareLines(current[i], current[w]) < 0) w = i;
            }
            if (!current[w].empty()) {
                // Catches the duplicates that the loop above cannot skip, such as the last line of
                // another run. Only the line before is checked, so a repeat further apart in an
                // unsorted existing output stays.
                if (ModelCompareLines(current[w], last_written) != 0) {
                    output += current[w] + line_end;
                    ++merged;
                    if (merged % progress_step == 0) {
                        out += "\rMerging " + ModelRightAligned(merged, 7);
                    }
                }
                last_written = current[w];
                current[w].clear();
            }
            // Moves the winner's run on past blank lines and repeats of the line just written. It
            // also gets the merge going when run 1 begins with a blank line.
            while (!at_end[w] &&
                   (current[w].empty() || ModelCompareLines(current[w], last_written) == 0)) {
                read_next(w);
            }
            // An empty winner can't be beaten, as no line compares below an empty one, so w has to
            // move to a run that still holds a line or the loop would never end.
            if (current[w].empty()) {
                for (int i = 1; i <= n; ++i) {
                    if (!current[i].empty()) {
                        w = i;
                        break;
                    }
                }
            }
            done = true;
            for (int i = 1; i <= n; ++i) done = done && current[i].empty();
        }
        out += "\rMerged " + ModelRightAligned(merged, 7) + " lines\n";
        return output;
    }
};

}  // namespace

std::string AsOutputFile(const std::string& bytes) {
    std::string kept;
    std::size_t length = 0;
    for (char c : bytes.substr(0, bytes.find('\x1A'))) {
        // CR and LF reset the count and are kept, so cutting a long line leaves its line end in
        // place.
        length = (c == '\r' || c == '\n') ? 0 : length + 1;
        if (length <= 255) kept += c;
    }
    return kept;
}

// Only a to z are folded to capitals; accented code page 437 letters compare by their byte value,
// unsigned. A line that begins another sorts before it: fox, then fox1. Zero means equal apart
// from case, not identical.
int ModelCompareLines(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t p = 0; p < n; ++p) {
        unsigned char x = static_cast<unsigned char>(a[p]);
        unsigned char y = static_cast<unsigned char>(b[p]);
        if (x >= 0x61 && x <= 0x7A) x = static_cast<unsigned char>(x - 0x20);
        if (y >= 0x61 && y <= 0x7A) y = static_cast<unsigned char>(y - 0x20);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string ConsoleUtf8(const std::string& cp437) {
    std::string utf8;
    for (char c : cp437) {
        if (c == 7 || c == 8 || c == 9 || c == 10 || c == 13) {
            utf8 += c;
        } else {
            utf8 += Cp437ToUtf8(std::string(1, c));
        }
    }
    return utf8;
}

std::string ModelRightAligned(long long value, int width) {
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), ' ');
    return digits;
}

std::string FinalLines(const std::string& terminal_text) {
    std::string lines;
    std::size_t start = 0;
    while (start < terminal_text.size()) {
        std::size_t end = terminal_text.find('\n', start);
        if (end == std::string::npos) end = terminal_text.size();
        // For an empty line the search begins at start, because end - 1 would wrap around when end
        // is 0. A CR found before start belongs to an earlier line and is ignored below.
        const std::size_t last_cr = terminal_text.rfind('\r', end == start ? start : end - 1);
        const std::size_t from = last_cr != std::string::npos && last_cr >= start ? last_cr + 1 : start;
        lines += terminal_text.substr(from, end - from);
        if (end < terminal_text.size()) lines += '\n';
        start = end + 1;
    }
    return lines;
}

ModelResult ModelVelmor(const std::vector<ModelInput>& inputs,
                        const std::optional<std::string>& existing_output,
                        const std::string& output_name) {
    Model model;
    model.out = "VELMOR V1.0 - tagline file sorter\n";
    // The output keeps its line ends; a new one takes its first input's.
    if (existing_output) {
        model.line_end = LineEndOf(*existing_output);
    } else if (!inputs.empty()) {
        model.line_end = LineEndOf(inputs.front().bytes);
    }
    if (existing_output) {
        // Goes in before any input, which makes it run 001 and the first input's chunk 002. Its
        // bytes are neither cleaned nor counted in the totals.
        model.runs.push_back(*existing_output);
        model.out += output_name + ":001  \n";
    }
    for (const ModelInput& input : inputs) {
        model.display_name = input.name;
        // Pads short names to 12 columns so that the meters line up; longer names are kept whole.
        if (model.display_name.size() < 12) model.display_name.resize(12, ' ');
        model.SortInputFile(input.name, input.bytes);
    }
    model.out += "\xFE Total: input " + std::to_string(model.total_input) + ", sorted " +
                 std::to_string(model.total_sorted) + ", deleted " +
                 std::to_string(model.total_input - model.total_sorted) + " lines\n";
    ModelResult result;
    // A single run is the result byte for byte, with no "Merged" line. An existing output without
    // new runs thus keeps even its blank lines and mixed line ends.
    if (model.runs.size() == 1) {
        result.output_file = model.runs[0];
    } else {
        result.output_file = model.MergeRuns();
    }
    // The meters rewrite their lines on a terminal only.
    result.out = FinalLines(model.out);
    return result;
}
