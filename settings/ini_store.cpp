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

int CommitFailed(IniStore& store, const Text& path, int error) {
    store.commit_failure.path = path;
    store.commit_failure.error = error;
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
    store.ends_met = false;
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
        if (status == kDosOk) {
            store.ends = TextLineEnds(file);
            store.ends_met = file.ends_met != 0;
        }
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
bool SelectIniFile(IniStore& store, const Text& file) {
    Text directory, name;
    SplitIniFile(file, directory, name);
    name = IniUpperCase(name);
    std::string base = directory.Str() + name.Str();
    if (base.size() + std::string_view(".INI").size() > Text::kMax) return false;
    // Only the name parts decide: another directory with the same name keeps the cache.
    if (store.held && !(name == store.name_part)) ReleaseIniCache(store);
    store.ini_name = base + ".INI";
    store.bak_name = base + ".BAK";
    if (!store.held) {
        store.name_part = name;
        LoadIniFile(store);
        store.held = true;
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
int WriteTemporaryFile(const IniStore& store, FileBeside& temporary) {
    std::string text = IniFileText(store.cache, LineEndText(store.ends)) + store.after_mark;
    int status = CreateFileBeside(store.ini_name.View(), temporary, ReadOnlyTarget::kReplaced);
    if (status != kDosOk) return status;
    return DosWrite(temporary.file, text.data(), static_cast<std::uint32_t>(text.size()));
}

bool FileThere(const Text& name) {
    std::uint8_t attributes = 0;
    return DosGetAttributes(name.View(), attributes) == kDosOk;
}

// The backup and the replacement, the steps that another run's commit must not come between.
int ReplaceIniFile(IniStore& store, FileBeside& temporary) {
    if (FileThere(store.bak_name))
        if (int error = DosErase(store.bak_name.View()); error != kDosOk) return CommitFailed(store, store.bak_name, error);
    // The old file takes the backup name as a second name, and the new one is renamed over
    // the old name in one step: at no moment is the settings file missing.
    if (FileThere(store.ini_name))
        if (int error = DosKeepBackup(store.ini_name.View(), store.bak_name.View()); error != kDosOk)
            return CommitFailed(store, store.bak_name, error);
    // Made durable first, and erased when it cannot take the name.
    int error = CommitFileBeside(temporary);
    return error == kDosOk ? 0 : CommitFailed(store, store.ini_name, error);
}

// The file as it stands now, when another run committed since it was read: this run's
// writes carried over to it. False, with the cache as it was, when it cannot be read now.
bool TakeFileAsItStands(IniStore& store, int& error) {
    IniStore now;
    now.ini_name = store.ini_name;
    LoadIniFile(now);
    if (now.load_failed) {
        error = now.load_error;
        return false;
    }
    // The same lines in other line ends are another file, whose line ends the commit takes;
    // a file without a line end (this run's own file of no lines among them) keeps the form
    // known before.
    const LineEnds ends = now.ends_met ? now.ends : store.ends;
    if (now.text_as_read == store.text_as_read && ends == store.ends) return true;
    ReplayIniChanges(now.cache, store.changes);
    // Swapped member by member: the indexes' iterators stay valid with their lists.
    store.cache.blocks.swap(now.cache.blocks);
    store.cache.sections.swap(now.cache.sections);
    std::swap(store.after_mark, now.after_mark);
    store.ends = ends;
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
int CommitOverFileAsItStands(IniStore& store) {
    int error = kDosOk;
    if (!TakeFileAsItStands(store, error)) return CommitFailed(store, store.ini_name, error);
    const std::string text = IniFileText(store.cache, LineEndText(store.ends)) + store.after_mark;
    std::string bytes;
    if (FileBytes(store.ini_name, bytes) && bytes == text) {
        store.changes.clear();
        store.text_as_read = text;
        return 0;
    }
    FileBeside temporary;
    // Told by the settings file's name: the temporary file's own name means nothing to a user.
    if (error = WriteTemporaryFile(store, temporary); error != kDosOk) return CommitFailed(store, store.ini_name, error);
    int result = ReplaceIniFile(store, temporary);
    if (result == 0) {
        store.changes.clear();
        store.text_as_read = text;
    }
    return result;
}

void CommitAtProgramEnd(IniStore& store) {
    store.commit_at_end = false;
    if (!store.held) return;
    const bool committed = CommitIni(store) == 0;
    ReleaseIniCache(store);
    if (!committed && store.warn_at_end != nullptr) store.warn_at_end(store);
}

void CommitStoreAtProgramEnd(void* store) { CommitAtProgramEnd(*static_cast<IniStore*>(store)); }

}  // namespace

int ReadIniString(IniStore& store, const Text& file, const Text& section, const Text& key,
                  Text& value, const Text& default_value) {
    value = default_value;
    if (!SelectIniFile(store, file)) return static_cast<int>(value.size());
    IniBlocks::iterator block;
    IniLines::iterator line;
    if (FindIniSection(store.cache, section, block) && FindIniKey(*block, key, line))
        value = IniValueOf(*line);
    return static_cast<int>(value.size());
}

std::size_t IniValueLength(IniStore& store, const Text& file, const Text& section, const Text& key) {
    if (!SelectIniFile(store, file)) return 0;
    IniBlocks::iterator block;
    IniLines::iterator line;
    if (FindIniSection(store.cache, section, block) && FindIniKey(*block, key, line))
        return IniWholeValueOf(*line).size();
    return 0;
}

int WriteIniString(IniStore& store, const Text& file, const Text& section, const Text& key,
                   const Text& value) {
    if (!SelectIniFile(store, file)) return -1;
    if (IsNillAnyCase(section) && IsNillAnyCase(key) && IsNillAnyCase(value))
        return CommitIni(store) == 0 ? 0 : -1;
    // Nothing the file holds can match such a text either, so no change is lost by this.
    if (FileCannotHold(section) || FileCannotHold(key) || FileCannotHold(value)) return -1;
    if (LookupCannotFind(section, key)) return -1;

    IniChange change{section, key, value};
    if (ApplyIniChange(store.cache, change)) store.changes.push_back(std::move(change));
    return -1;
}

int CommitIni(IniStore& store) {
    store.commit_failure = {};
    if (!store.held) return -1;
    if (store.load_failed) return CommitFailed(store, store.ini_name, store.load_error);
    // Commits of other runs at the same time come whole before or after this one, from the
    // reading of the file as it stands to the rename. Where no lock can be had (a directory
    // this user may not write to), the commit goes on without.
    FileLock lock;
    if (const int locked = LockFileBeside(store.ini_name.View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
    int result = CommitOverFileAsItStands(store);
    UnlockFile(lock);
    return result;
}

int IniLoadError(const IniStore& store) { return store.held && store.load_failed ? store.load_error : 0; }

IniCommitFailure IniLoadFailure(const IniStore& store) {
    if (IniLoadError(store) == 0) return {};
    return {Text(store.ini_name), store.load_error};
}

void ReleaseIniCache(IniStore& store) {
    store.held = false;
    store.load_failed = false;
    store.load_error = 0;
    store.name_part.Clear();
    ClearIniCache(store.cache);
    store.after_mark.clear();
    store.changes.clear();
    store.text_as_read.clear();
}

void InstallIniExitHook(IniStore& store) {
    store.commit_at_end = true;
    AddExitHook(CommitStoreAtProgramEnd, &store, ExitHookKind::kStoreWork);
}

IniStore::~IniStore() {
    if (!commit_at_end) return;
    RemoveExitHook(CommitStoreAtProgramEnd, this);
    CommitAtProgramEnd(*this);
}
