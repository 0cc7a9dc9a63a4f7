// The picker on a file of 32767 taglines: opening it (store, load, first page) and 1000 PgDn
// presses with the pass each key starts; and on 32766 taglines (the most a file holds without
// the box of too many lines) a search and a filter that go through the whole list, a query
// of the live filter typed key by key, and a
// Space with 50 taglines in the history, which a key press must each finish within one frame
// (about 16 ms). A file of that many lines reaches the store's limit,
// so its load ends with the box of too many lines; the keys that close it come from standard
// input, which the benchmark points at a file of blanks (headless mode).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "picker/picker.h"
#include "picker/picker_draw.h"
#include "picker/picker_keys.h"
#include "picker/picker_state.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_store.h"
#include "platform/terminal/keyboard.h"
#include "screen/bar.h"
#include "screen/keys.h"
#include "settings/settings.h"

namespace {

constexpr int kLines = 32767;
constexpr int kSearchLines = kLines - 1;

void WriteTaglines(const std::string& path, int count) {
    std::ofstream tags(path, std::ios::binary);
    for (int i = 1; i <= count; ++i)
        tags << "Tagline number " << i
             << ": a saying of about the length most taglines have, give or take.\r\n";
}

struct BenchFiles {
    std::filesystem::path directory;
    std::string tagline_file;
    std::string search_file;
    BenchFiles() {
        directory = std::filesystem::temp_directory_path() / "quilo-picker-bench";
        std::filesystem::create_directories(directory);
        tagline_file = (directory / "BENCH.TAG").string();
        WriteTaglines(tagline_file, kLines);
        search_file = (directory / "SEARCH.TAG").string();
        WriteTaglines(search_file, kSearchLines);
        // The history of 50 appended taglines beside the settings file.
        WriteTaglines((directory / "QUILO.HIS").string(), 50);
        // One blank closes one box; enough for every iteration the benchmark may run.
        std::string keys_file = (directory / "keys").string();
        std::ofstream keys(keys_file, std::ios::binary);
        keys << std::string(1 << 20, ' ');
        keys.close();
        if (std::freopen(keys_file.c_str(), "rb", stdin) == nullptr) std::abort();
    }
    ~BenchFiles() { std::filesystem::remove_all(directory); }
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

// The records the pop-up's run lends the picker.
struct BenchRun {
    SettingsRecord settings;
    TaglineStore store;
    TaglineHistory history = HistoryBeside(Text((Files().directory / "QUILO").string()));
    CursorRecord cursor;
};

PickerState OpenPicker(BenchRun& run, const std::string& file) {
    run.settings.MaxTagLines = kLines;
    CreateTaglineStore(run.store, run.settings.MaxTagLines,
                       static_cast<std::uint8_t>(run.settings.RevHigh), run.cursor);
    PickerState picker = StartPicker(run.store, run.history, run.settings, run.cursor, Text(file),
                                     PickerListArea{2, 6, 79, 17, 0x17, 0x07});
    BeginPickerPass(picker);
    return picker;
}

void BM_OpenPicker(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    for (auto _ : state) {
        OpenPicker(run, Files().tagline_file);
        benchmark::DoNotOptimize(run.store.count);
    }
    state.counters["taglines"] = run.store.count;
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);

void BM_ThousandPgDn(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    PickerState picker = OpenPicker(run, Files().tagline_file);
    for (auto _ : state) {
        picker.list = ListStart(PickerListBounds(picker));
        for (int press = 0; press < 1000; ++press) {
            PickerKey(picker, KeyPress{0, ScanCode::kPgDn});
            BeginPickerPass(picker);
            BarSave bar;
            BarOn(picker.x1, picker.list.BarRow, picker.width, picker.bar_attr, bar);
            BarOff(bar);
        }
        benchmark::DoNotOptimize(picker.list.TopIndex);
    }
    state.counters["last_top"] = picker.list.TopIndex;
}
BENCHMARK(BM_ThousandPgDn)->Unit(benchmark::kMillisecond);

// The worst search: a text that no tagline holds, from the first entry round to it again.
void BM_SearchWithoutMatch(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    PickerState picker = OpenPicker(run, Files().search_file);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FindListedTagline(picker.filter, picker.store, Text("GIVE OR TAKE!"), 1));
    state.counters["taglines"] = ListedCount(picker.filter, picker.store);
}
BENCHMARK(BM_SearchWithoutMatch)->Unit(benchmark::kMillisecond);

// A filter that every tagline passes, and the search for the last one inside it.
void BM_FilterAllThenSearchTheLast(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    PickerState picker = OpenPicker(run, Files().search_file);
    for (auto _ : state) {
        SetTaglineFilter(picker.filter, picker.store, Text("give or take"));
        benchmark::DoNotOptimize(
            FindListedTagline(picker.filter, picker.store, Text("NUMBER 32766:"), 1));
    }
    state.counters["taglines"] = ListedCount(picker.filter, picker.store);
}
BENCHMARK(BM_FilterAllThenSearchTheLast)->Unit(benchmark::kMillisecond);

// The live filter: "|" and a query typed key by key, each key filtering the whole list anew
// and drawing its page, then Esc; every key must finish within a frame.
void BM_LiveFilterTyping(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    PickerState picker = OpenPicker(run, Files().search_file);
    const std::string query = "|number 3276 give";
    for (auto _ : state) {
        for (char character : query) {
            PickerKey(picker, KeyPress{static_cast<std::uint8_t>(character), 0});
            DrawPickerPage(picker);
            BeginPickerPass(picker);
        }
        PickerKey(picker, KeyPress{27, ScanCode::kEsc});
        BeginPickerPass(picker);
    }
    state.counters["keys"] = static_cast<double>(query.size() + 1);
}
BENCHMARK(BM_LiveFilterTyping)->Unit(benchmark::kMillisecond);

// Space: the round's remaining taglines found among all of them, the history avoided.
void BM_Space(benchmark::State& state) {
    InitKeyboard();
    BenchRun run;
    PickerState picker = OpenPicker(run, Files().search_file);
    for (auto _ : state) {
        PickerKey(picker, KeyPress{' ', 0x39});
    }
    benchmark::DoNotOptimize(picker.list.TopIndex);
}
BENCHMARK(BM_Space)->Unit(benchmark::kMillisecond);

}  // namespace
