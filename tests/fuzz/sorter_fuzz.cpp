// VELMOR's chunk sort and merge on fuzzed tagline files, run in this process as the program
// runs them (an existing output file checked and taken in as run 001, each input sorted into
// runs, one run renamed or all merged), against the plain rendering of its written steps: the
// output file is the model's, every input stays as it was, and nothing but the inputs and the
// output is left in the directory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "sorter/chunk_sort.h"
#include "sorter/chunk_spill.h"
#include "sorter/memory_plan.h"
#include "sorter/merge.h"
#include "sorter/merge_files.h"
#include "sorter/output_file.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/sorter/velmor_model.h"

namespace {

const char* const kOutputName = "OUT.TAG";
// The lines of one chunk, and so of one run at most.
constexpr int kLinesInAChunk = 10000;

// More lines than one chunk holds, made from the input's own lines.
std::string ManyLines(const std::string& bytes, int extra) {
    std::vector<std::string> lines = TaglineRuleLines(bytes);
    if (lines.empty()) lines.push_back("line");
    std::string many;
    const int count = kLinesInAChunk + extra;
    for (int k = 0; k < count; ++k) {
        many += lines[static_cast<std::size_t>(k) % lines.size()];
        if (k % 3 != 0) many += std::to_string(k % 97);
        many += "\r\n";
    }
    return many;
}

// What the program does between its start and its end, in its order: with its files held
// whole, or (plan.in_pieces) read in pieces, sorted a few chunks at a time and merged from
// the run files. Every step goes on: a stop is a find.
void RunVelmor(const std::vector<ModelInput>& inputs, const MemoryPlan& plan) {
    SorterRun run;
    run.plan = plan;
    run.OutputName = kOutputName;
    FUZZ_CHECK(MakeWorkDir(run) == 0, "the work directory is made");
    std::uint8_t attributes = 0;
    bool taken_in = false;
    if (DosGetAttributes(run.OutputName.View(), attributes) == 0) {
        FUZZ_CHECK(!CheckOutputFile(run).Stops(), "the output is checked");
        taken_in = TakeInOutputFile(run) == OutputFileState::kTakenIn;
        FUZZ_CHECK(taken_in, "the output is taken in");
    }
    for (const ModelInput& input : inputs) {
        run.DisplayName = Text(input.name);
        run.DisplayName.Resize(12);
        const RunStop sorted = plan.in_pieces ? SortInputFileInPieces(run, Text(input.name)) : SortInputFile(run, Text(input.name));
        FUZZ_CHECK(!sorted.Stops(), input.name + " is sorted");
    }
    if (run.RunCount == 1 && taken_in) {
        FUZZ_CHECK(DosErase(RunPath(run, 1).View()) == 0, "the output is the one run");
    } else if (run.RunCount == 1) {
        FUZZ_CHECK(DosRename(RunPath(run, 1).View(), run.OutputName.View()) == 0, "the one run is the output");
    } else {
        const RunStop merged = plan.in_pieces ? MergeRunFiles(run, taken_in) : MergeRuns(run, taken_in);
        FUZZ_CHECK(!merged.Stops(), "the runs are merged");
    }
    FUZZ_CHECK(DosRemoveDir(run.WorkDir.View()) == 0, "the work directory goes");
    RemoveWorkDirectory(run.work_directory);
}

bool MakesARun(const std::string& bytes) { return !bytes.empty() && bytes[0] != '\x1A'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();

    int input_count = data.ConsumeIntegralInRange(1, 4);
    bool with_output = data.ConsumeBool();
    bool many = data.ConsumeIntegralInRange(0, 31) == 31;
    // The smallest pieces, so that lines, CR LF pairs and 1Ah marks fall on their edges.
    MemoryPlan plan;
    plan.in_pieces = data.ConsumeBool();
    plan.budget = 64 * 1024;
    plan.piece_bytes = 4096;
    plan.chunks_at_once = data.ConsumeIntegralInRange(1, 3);
    std::vector<ModelInput> inputs;
    for (int i = 0; i < input_count; ++i)
        inputs.push_back({"IN" + std::to_string(i) + ".TAG", data.ConsumeRandomLengthString(4096)});
    // Now and then one input fills more than a chunk.
    if (many) inputs[0].bytes = ManyLines(inputs[0].bytes, data.ConsumeIntegralInRange(0, 300));
    std::optional<std::string> existing;
    if (with_output) existing = AsOutputFile(data.ConsumeRemainingBytesAsString());

    bool any_run = existing.has_value();
    for (const ModelInput& input : inputs) any_run = any_run || MakesARun(input.bytes);
    // Without a single run the program stops at the merge; its model says nothing then.
    if (!any_run) return 0;

    for (const ModelInput& input : inputs) WriteFuzzFile(directory + input.name, input.bytes);
    if (existing) WriteFuzzFile(directory + kOutputName, *existing);

    RunVelmor(inputs, plan);
    ModelResult expected = ModelVelmor(inputs, existing, kOutputName);

    std::string output;
    FUZZ_CHECK(ReadFuzzFile(directory + kOutputName, output), "the output file is there");
    FUZZ_CHECK(output == expected.output_file,
               "output [" + Readable(output.substr(0, 2000)) + "]\nexpected [" +
                   Readable(expected.output_file.substr(0, 2000)) + "]");
    std::vector<std::string> names{kOutputName};
    for (const ModelInput& input : inputs) {
        std::string after;
        FUZZ_CHECK(ReadFuzzFile(directory + input.name, after) && after == input.bytes,
                   input.name + " stays as it was");
        names.push_back(input.name);
    }
    std::sort(names.begin(), names.end());
    FUZZ_CHECK(FuzzDirectoryNames(directory) == names, "only the inputs and the output are left");
    return 0;
}
