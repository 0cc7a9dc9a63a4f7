// A temporary directory for one INI file and a store that starts without a cache.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"
#include "settings/ini_store.h"
#include "tests/support/program_run.h"

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseIniCache(store); }
    void TearDown() override { ReleaseIniCache(store); }

    // The name the store is given: the directory and "QUILO", as the settings use it.
    Text File() const { return Text(directory.path + "/QUILO"); }
    std::string Ini() const { return directory / "QUILO.INI"; }
    std::string Bak() const { return directory / "QUILO.BAK"; }
    std::vector<std::string> TemporaryFiles() const { return RunTemporaryFiles(directory.path); }

    void WriteIni(const std::string& bytes) const { WriteFileBytes(Ini(), bytes); }
    std::string ReadIni() const { return ReadFileBytes(Ini()); }

    Text Read(const Text& section, const Text& key, const Text& default_value = "<none>") {
        Text value;
        ReadIniString(store, File(), section, key, value, default_value);
        return value;
    }
    int Write(const Text& section, const Text& key, const Text& value) {
        return WriteIniString(store, File(), section, key, value);
    }
    int Commit() { return WriteIniString(store, File(), "NILL", "NILL", "NILL"); }

    TempDir directory;
    IniStore store;
};
