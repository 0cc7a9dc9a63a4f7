// The picker on a file of 32767 taglines: opening it (store, load, first page) and 1000 PgDn
// presses with the pass each key starts. A file of that many lines reaches the store's limit,
// so its load ends with the box of too many lines; the keys that close it come from standard
// input, which the benchmark points at a file of blanks (headless mode).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "picker/picker_state.h"
#include "picker/tagline_store.h"
#include "platform/keyboard.h"
#include "screen/bar.h"
#include "screen/keys.h"
#include "settings/settings.h"

namespace {

constexpr int kLines = 32767;

struct BenchFiles {
    std::filesystem::path directory;
    std::string tagline_file;
    BenchFiles() {
        directory = std::filesystem::temp_directory_path() / "quilo-picker-bench";
        std::filesystem::create_directories(directory);
        tagline_file = (directory / "BENCH.TAG").string();
        std::ofstream tags(tagline_file, std::ios::binary);
        for (int i = 1; i <= kLines; ++i)
            tags << "Tagline number " << i
                 << ": a saying of about the length most taglines have, give or take.\r\n";
        // One blank closes one box; enough for every iteration the benchmark may run.
        std::string keys_file = (directory / "keys").string();
        std::ofstream keys(keys_file, std::ios::binary);
        keys << std::string(1 << 20, ' ');
        keys.close();
        std::freopen(keys_file.c_str(), "rb", stdin);
    }
    ~BenchFiles() { std::filesystem::remove_all(directory); }
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

void OpenPicker() {
    Settings.MaxTagLines = kLines;
    CreateTaglineStore(Settings.MaxTagLines);
    StartPicker(Text(Files().tagline_file), 2, 6, 79, 17, 0x17, 0x07);
    BeginPickerPass();
}

void BM_OpenPicker(benchmark::State& state) {
    InitKeyboard();
    for (auto _ : state) {
        OpenPicker();
        benchmark::DoNotOptimize(TaglineCount);
    }
    state.counters["taglines"] = TaglineCount;
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);

void BM_ThousandPgDn(benchmark::State& state) {
    InitKeyboard();
    OpenPicker();
    for (auto _ : state) {
        Picker.list = ListStart(PickerListBounds());
        for (int press = 0; press < 1000; ++press) {
            LastChar = 0;
            LastScan = ScanCode::kPgDn;
            PickerKey();
            BeginPickerPass();
            BarSave bar;
            BarOn(Picker.x1, Picker.list.BarRow, Picker.width, Picker.bar_attr, bar);
            BarOff(bar);
        }
        benchmark::DoNotOptimize(Picker.list.TopIndex);
    }
    state.counters["last_top"] = Picker.list.TopIndex;
}
BENCHMARK(BM_ThousandPgDn)->Unit(benchmark::kMillisecond);

}  // namespace
