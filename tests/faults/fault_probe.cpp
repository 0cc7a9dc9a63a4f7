// A small program over the file services, run by the switch's tests with QUILO_FAULT set:
// each argument group is one service call, and one line per group tells its DOS results.
//
//   create PATH TEXT   create, write TEXT, close         -> "create=R write=R close=R"
//   text PATH TEXT     text create, write a line, close  -> "text=R line=R close=R"
//   read PATH          open, read, close                 -> "open=R read=R close=R data=..."
//   rename FROM TO     the no-replace rename             -> "rename=R"
//   replace FROM TO    the replacing rename              -> "replace=R"
//   backup PATH BAK    the second name                   -> "backup=R"
//   erase PATH                                           -> "erase=R"
//   sync PATH          open, sync, close                 -> "sync=R"
//   syncdir PATH       the directory of PATH             -> "syncdir=R"
//   reserve PATH N     open for writing, room for N bytes, close -> "reserve=R"
//   at PATH N TEXT     open for writing, TEXT written at position N, close -> "at=R"
//   durable PATH TEXT  TEXT written beside PATH, put in its place durably -> "durable=R"
//   env                the switch as a child would see it -> "fault=[...] count=[...]"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/backup_name.h"
#include "platform/files/files.h"
#include "platform/files/positioned_io.h"
#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"

namespace {

void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

std::string Result(const char* name, int result) { return std::string(name) + "=" + std::to_string(result); }

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc;) {
        std::string_view action = argv[i];
        auto operand = [&](int k) -> std::string { return i + k < argc ? argv[i + k] : ""; };
        if (action == "create") {
            DosFile file;
            std::string text = operand(2);
            int create = DosCreate(operand(1), file);
            int write = create == kDosOk ? DosWrite(file, text.data(), static_cast<std::uint32_t>(text.size())) : -1;
            int close = create == kDosOk ? DosClose(file) : -1;
            Say(Result("create", create) + " " + Result("write", write) + " " + Result("close", close));
            i += 3;
        } else if (action == "text") {
            TextFile file;
            int create = TextCreate(operand(1), file);
            int line = create == kDosOk ? TextWriteLine(file, operand(2)) : -1;
            int close = create == kDosOk ? TextClose(file) : -1;
            Say(Result("text", create) + " " + Result("line", line) + " " + Result("close", close));
            i += 3;
        } else if (action == "read") {
            DosFile file;
            char buffer[4096];
            std::uint32_t done = 0;
            int open = DosOpen(operand(1), FileMode::kRead, file);
            int read = open == kDosOk ? DosRead(file, buffer, sizeof buffer, done) : -1;
            int close = open == kDosOk ? DosClose(file) : -1;
            Say(Result("open", open) + " " + Result("read", read) + " " + Result("close", close) +
                " data=" + std::string(buffer, done));
            i += 2;
        } else if (action == "rename") {
            Say(Result("rename", DosRename(operand(1), operand(2))));
            i += 3;
        } else if (action == "replace") {
            Say(Result("replace", DosRenameReplacing(operand(1), operand(2))));
            i += 3;
        } else if (action == "backup") {
            Say(Result("backup", DosKeepBackup(operand(1), operand(2))));
            i += 3;
        } else if (action == "erase") {
            Say(Result("erase", DosErase(operand(1))));
            i += 2;
        } else if (action == "sync") {
            DosFile file;
            int open = DosOpen(operand(1), FileMode::kReadWrite, file);
            int sync = open == kDosOk ? DosSync(file) : -1;
            if (open == kDosOk) DosClose(file);
            Say(Result("sync", sync));
            i += 2;
        } else if (action == "syncdir") {
            Say(Result("syncdir", DosSyncDirectoryOf(operand(1))));
            i += 2;
        } else if (action == "reserve") {
            DosFile file;
            int open = DosOpen(operand(1), FileMode::kWrite, file);
            int reserve = open == kDosOk ? DosReserveSize(file, std::strtoull(operand(2).c_str(), nullptr, 10)) : -1;
            if (open == kDosOk) DosClose(file);
            Say(Result("reserve", reserve));
            i += 3;
        } else if (action == "at") {
            DosFile file;
            std::string text = operand(3);
            int open = DosOpen(operand(1), FileMode::kWrite, file);
            int write = open == kDosOk ? DosWriteAt(file, std::strtoll(operand(2).c_str(), nullptr, 10), text.data(),
                                                    text.size())
                                       : -1;
            if (open == kDosOk) DosClose(file);
            Say(Result("at", write));
            i += 4;
        } else if (action == "durable") {
            FileBeside file;
            std::string text = operand(2);
            int result = CreateFileBeside(operand(1), file);
            if (result == kDosOk) result = DosWrite(file.file, text.data(), static_cast<std::uint32_t>(text.size()));
            if (result == kDosOk) result = CommitFileBeside(file, true);
            Say(Result("durable", result));
            i += 3;
        } else if (action == "env") {
            const char* fault = std::getenv("QUILO_FAULT");
            const char* count = std::getenv("QUILO_FAULT_COUNT");
            Say(std::string("fault=[") + (fault ? fault : "") + "] count=[" + (count ? count : "") + "]");
            i += 1;
        } else {
            Say("unknown " + std::string(action));
            return 2;
        }
    }
    return 0;
}
