// 5000 [Echo] entries, as SETUP writes them for a large mail system, written into an empty
// settings file and then read back: through the store's index, and through a scan of the
// file's lines from its top for every lookup, as the store works without its index.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "tests/settings/ini_linear_model.h"

namespace {

constexpr int kAreas = 5000;
// A file that does not exist: the cache starts empty and nothing is ever written.
const Text kFile = "/nonexistent-quilo-bench/QUILO";

struct Areas {
    std::vector<Text> names, files;
    Areas() {
        for (int i = 0; i < kAreas; ++i) {
            names.emplace_back(Text("FIDO.AREA_" + std::to_string(i)));
            files.emplace_back(Text("TAGS" + std::to_string(i % 97) + ".TAG"));
        }
    }
};
const Areas& TheAreas() {
    static const Areas areas;
    return areas;
}

void IndexedStore(benchmark::State& state) {
    const Areas& areas = TheAreas();
    for (auto _ : state) {
        IniStore store;
        WriteIniString(store, kFile, "Settings", "Rev", "23");
        for (int i = 0; i < kAreas; ++i) WriteIniString(store, kFile, "Echo", areas.names[i], areas.files[i]);
        WriteIniString(store, kFile, "Group", "FIDONET", "QUILO.TAG");
        Text value;
        for (int i = 0; i < kAreas; ++i) {
            ReadIniString(store, kFile, "Echo", areas.names[i], value, "");
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kAreas);
}
BENCHMARK(IndexedStore)->Unit(benchmark::kMillisecond);

void LinearScan(benchmark::State& state) {
    const Areas& areas = TheAreas();
    for (auto _ : state) {
        LinearIni ini;
        ini.Write("Settings", "Rev", "23");
        for (int i = 0; i < kAreas; ++i) ini.Write("Echo", areas.names[i], areas.files[i]);
        ini.Write("Group", "FIDONET", "QUILO.TAG");
        for (int i = 0; i < kAreas; ++i) benchmark::DoNotOptimize(ini.Read("Echo", areas.names[i], ""));
    }
    state.SetItemsProcessed(state.iterations() * 2 * kAreas);
}
BENCHMARK(LinearScan)->Unit(benchmark::kMillisecond);

}  // namespace
