#include "settings/ini_store.h"

#include <string>

#include "platform/files/backup_name.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/runtime.h"
#include "settings/ini_cache.h"
#include "settings/ini_changes.h"
#include "settings/lock_give_up.h"

namespace {

// The store's state for the one file it holds.
struct IniStore {
    bool held = false;
    // The file exists but could not be read: the cache stays empty and the file is never
    // written, so that a run cannot replace the user's settings with defaults.
    bool load_failed = false;
    int load_error = 0;  // the DOS error of the failed load
    Text name_part;  // folded name of the cached file, without directory and extension
    Text ini_name, bak_name;
    IniCache cache;
    // The file goes on after an end mark (1Ah): the mark and what follows it, as they stand,
    // which the commit writes back behind the lines.
    std::string after_mark;
    // The one form of line end the file had (CR LF for a mix or a new file), kept by the commit.
    LineEnds ends = LineEnds::kCrLf;
    // This run's writes since the file was loaded or committed, and the file's text then:
    // a commit that finds another text carries the writes over to it.
    IniChanges changes;
    std::string text_as_read;
};

IniStore Store;
IniCommitFailure CommitFailure;
void (*WarnCommitFailure)() = nullptr;

int CommitFailed(const Text& path, int error) {
    CommitFailure.path = path;
    CommitFailure.error = error;
    return -1;
}

bool IsSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

// Splits File into its directory (with its separator) and its name without extension.
void SplitIniFile(const Text& file, Text& directory, Text& name) {
    std::string_view path = file.View();
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    std::string_view rest = path.substr(start);
    std::size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) rest = rest.substr(0, dot);
    directory = path.substr(0, start);
    name = rest;
}

// Reads every non-empty line of the file into the cache, in file order.
void LoadIniFile(IniStore& store) {
    ClearIniCache(store.cache);
    store.after_mark.clear();
    store.ends = LineEnds::kCrLf;
    store.load_failed = false;
    store.load_error = 0;
    std::uint8_t attributes = 0;
    int status = DosGetAttributes(store.ini_name.View(), attributes);
    if (status == kDosFileNotFound || status == kDosPathNotFound) return;  // made by the commit
    TextFile file;
    if (status == kDosOk) status = TextOpenRead(store.ini_name.View(), file);
    if (status == kDosOk) {
        std::string line;
        while (status == kDosOk && !TextEof(file)) {
            status = TextReadLongLine(file, line);
            // A line too long to hold whole is refused: the file is never written then.
            if (status == kDosOk && file.line_cut) status = kDosLineTooLong;
            if (status == kDosOk && !line.empty()) AppendIniLine(store.cache, std::move(line));
        }
        if (status == kDosOk) store.ends = TextLineEnds(file);
        if (status == kDosOk && file.more_after_mark) status = TextReadAfterMark(file, store.after_mark);
        int closing = TextClose(file);
        if (status == kDosOk) status = closing;
    }
    if (status != kDosOk) {
        ClearIniCache(store.cache);
        store.after_mark.clear();
        store.load_failed = true;
        store.load_error = status;
    }
    store.changes.clear();
    store.text_as_read = IniFileText(store.cache, LineEndText(store.ends)) + store.after_mark;
}

// The first step of every operation: the file named, its three names, and its cache. False,
// with the store left as it was, for a name whose three names do not fit a text: cut, they
// would name other files, so the operation reads its default and writes nothing.
bool SelectIniFile(const Text& file) {
    Text directory, name;
    SplitIniFile(file, directory, name);
    name = IniUpperCase(name);
    std::string base = directory.Str() + name.Str();
    if (base.size() + std::string_view(".INI").size() > Text::kMax) return false;
    // Only the name parts decide: another directory with the same name keeps the cache.
    if (Store.held && !(name == Store.name_part)) ReleaseIniCache();
    Store.ini_name = base + ".INI";
    Store.bak_name = base + ".BAK";
    if (!Store.held) {
        Store.name_part = name;
        LoadIniFile(Store);
        Store.held = true;
    }
    return true;
}

bool IsNillAnyCase(const Text& text) { return IniUpperCase(text) == "NILL"; }

// A text that a line of the file cannot hold: a line end would split the entry into other lines
// at the next load, and 1Ah would end the file there, losing every line after it.
bool FileCannotHold(const Text& text) {
    return text.View().find_first_of("\r\n\x1A") != std::string_view::npos;
}

// A name that a lookup could never find again once written: an "=" in a key ends the key
// before it, a key that begins with ";" or "[" makes the line a comment or a header, and a
// "]" in a section's name ends the header's name before it.
bool LookupCannotFind(const Text& section, const Text& key) {
    std::string_view key_text = key.View();
    return key_text.find('=') != std::string_view::npos ||
           (!key_text.empty() && (key_text[0] == ';' || key_text[0] == '[')) ||
           section.View().find(']') != std::string_view::npos;
}

// The cache's text in a temporary file of this run's own beside the settings file (through a
// link, beside the file it names), so that no other run can write into it.
int WriteTemporaryFile(FileBeside& temporary) {
    std::string text = IniFileText(Store.cache, LineEndText(Store.ends)) + Store.after_mark;
    int status = CreateFileBeside(Store.ini_name.View(), temporary, ReadOnlyTarget::kReplaced);
    if (status != kDosOk) return status;
    return DosWrite(temporary.file, text.data(), static_cast<std::uint32_t>(text.size()));
}

bool FileThere(const Text& name) {
    std::uint8_t attributes = 0;
    return DosGetAttributes(name.View(), attributes) == kDosOk;
}

// The backup and the replacement, the steps that another run's commit must not come between.
int ReplaceIniFile(FileBeside& temporary) {
    if (FileThere(Store.bak_name))
        if (int error = DosErase(Store.bak_name.View()); error != kDosOk) return CommitFailed(Store.bak_name, error);
    // The old file takes the backup name as a second name, and the new one is renamed over
    // the old name in one step: at no moment is the settings file missing.
    if (FileThere(Store.ini_name))
        if (int error = DosKeepBackup(Store.ini_name.View(), Store.bak_name.View()); error != kDosOk)
            return CommitFailed(Store.bak_name, error);
    // Made durable first, and erased when it cannot take the name.
    int error = CommitFileBeside(temporary);
    return error == kDosOk ? 0 : CommitFailed(Store.ini_name, error);
}

// The file as it stands now, when another run committed since it was read: this run's
// writes carried over to it. False, with the cache as it was, when it cannot be read now.
bool TakeFileAsItStands(int& error) {
    IniStore now;
    now.ini_name = Store.ini_name;
    LoadIniFile(now);
    if (now.load_failed) {
        error = now.load_error;
        return false;
    }
    // The same lines in other line ends are another file: the commit takes its line ends.
    if (now.text_as_read == Store.text_as_read && now.ends == Store.ends) return true;
    ReplayIniChanges(now.cache, Store.changes);
    // Swapped member by member: the indexes' iterators stay valid with their lists.
    Store.cache.blocks.swap(now.cache.blocks);
    Store.cache.sections.swap(now.cache.sections);
    std::swap(Store.after_mark, now.after_mark);
    Store.ends = now.ends;
    return true;
}

// The bytes of the file, or false when there is none to read.
bool FileBytes(const Text& name, std::string& bytes) {
    DosFile file;
    if (DosOpen(name.View(), FileMode::kRead, file) != kDosOk) return false;
    std::int64_t size = 0;
    if (DosSize(file, size) != kDosOk) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::uint32_t done = 0;
    if (DosRead(file, bytes.data(), static_cast<std::uint32_t>(size), done) != kDosOk) return false;
    return done == size;
}

// The commit under the lock. A file that already holds the text is left as it is: no new
// file, no backup.
int CommitOverFileAsItStands() {
    int error = kDosOk;
    if (!TakeFileAsItStands(error)) return CommitFailed(Store.ini_name, error);
    const std::string text = IniFileText(Store.cache, LineEndText(Store.ends)) + Store.after_mark;
    std::string bytes;
    if (FileBytes(Store.ini_name, bytes) && bytes == text) {
        Store.changes.clear();
        Store.text_as_read = text;
        return 0;
    }
    FileBeside temporary;
    // Told by the settings file's name: the temporary file's own name means nothing to a user.
    if (error = WriteTemporaryFile(temporary); error != kDosOk) return CommitFailed(Store.ini_name, error);
    int result = ReplaceIniFile(temporary);
    if (result == 0) {
        Store.changes.clear();
        Store.text_as_read = text;
    }
    return result;
}

void CommitAtProgramEnd() {
    if (!Store.held) return;
    const bool committed = CommitIni() == 0;
    ReleaseIniCache();
    if (!committed && WarnCommitFailure != nullptr) WarnCommitFailure();
}

}  // namespace

int ReadIniString(const Text& file, const Text& section, const Text& key, Text& value,
                  const Text& default_value) {
    value = default_value;
    if (!SelectIniFile(file)) return static_cast<int>(value.size());
    IniBlocks::iterator block;
    IniLines::iterator line;
    if (FindIniSection(Store.cache, section, block) && FindIniKey(*block, key, line))
        value = IniValueOf(*line);
    return static_cast<int>(value.size());
}

std::size_t IniValueLength(const Text& file, const Text& section, const Text& key) {
    if (!SelectIniFile(file)) return 0;
    IniBlocks::iterator block;
    IniLines::iterator line;
    if (FindIniSection(Store.cache, section, block) && FindIniKey(*block, key, line))
        return IniWholeValueOf(*line).size();
    return 0;
}

int WriteIniString(const Text& file, const Text& section, const Text& key, const Text& value) {
    if (!SelectIniFile(file)) return -1;
    if (IsNillAnyCase(section) && IsNillAnyCase(key) && IsNillAnyCase(value))
        return CommitIni() == 0 ? 0 : -1;
    // Nothing the file holds can match such a text either, so no change is lost by this.
    if (FileCannotHold(section) || FileCannotHold(key) || FileCannotHold(value)) return -1;
    if (LookupCannotFind(section, key)) return -1;

    IniChange change{section, key, value};
    if (ApplyIniChange(Store.cache, change)) Store.changes.push_back(std::move(change));
    return -1;
}

int CommitIni() {
    CommitFailure = {};
    if (!Store.held) return -1;
    if (Store.load_failed) return CommitFailed(Store.ini_name, Store.load_error);
    // Commits of other runs at the same time come whole before or after this one, from the
    // reading of the file as it stands to the rename. Where no lock can be had (a directory
    // this user may not write to), the commit goes on without.
    FileLock lock;
    if (const int locked = LockFileBeside(Store.ini_name.View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
    int result = CommitOverFileAsItStands();
    UnlockFile(lock);
    return result;
}

IniCommitFailure LastIniCommitFailure() { return CommitFailure; }

int IniLoadError() { return Store.held && Store.load_failed ? Store.load_error : 0; }

IniCommitFailure IniLoadFailure() {
    if (IniLoadError() == 0) return {};
    return {Text(Store.ini_name), Store.load_error};
}

void ReleaseIniCache() {
    Store.held = false;
    Store.load_failed = false;
    Store.load_error = 0;
    Store.name_part.Clear();
    ClearIniCache(Store.cache);
    Store.after_mark.clear();
    Store.changes.clear();
    Store.text_as_read.clear();
}

void InstallIniExitHook() { AddExitHook(CommitAtProgramEnd); }

void SetIniCommitWarning(void (*warn)()) { WarnCommitFailure = warn; }
