// The record of a file made beside another, from its exclusive create to its commit or its
// erase: its name, its end with the record and with the run, what it keeps of the target it
// replaces, and what it refuses to go through.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/link_rule.h"
#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/runtime.h"
#include "tests/platform/platform_fixture.h"

namespace {

void WriteThrough(FileBeside& file, const std::string& bytes) {
    ASSERT_EQ(DosWrite(file.file, bytes.data(), static_cast<std::uint32_t>(bytes.size())), kDosOk);
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

// The user nobody, for the cases that need a second user; only root can act as one.
bool HaveNobody(uid_t& uid, gid_t& gid) {
    const passwd* entry = getpwnam("nobody");
    if (geteuid() != 0 || entry == nullptr) return false;
    uid = entry->pw_uid;
    gid = entry->pw_gid;
    return true;
}

TEST(FileBesideTest, IsMadeUnderANameNoOneCanGuessAndGoesWithItsRecordUnlessCommitted) {
    TempDir dir;
    WriteFileBytes(dir / "A.TAG", "old\r\n");
    const std::regex form("\\.quilo-" + std::to_string(getpid()) + "-[0-9a-f]{16}\\.tmp");
    std::string first_name;
    {
        FileBeside first, second;
        ASSERT_EQ(CreateFileBeside(dir / "A.TAG", first), kDosOk);
        ASSERT_EQ(CreateFileBeside(dir / "A.TAG", second), kDosOk);
        first_name = first.host_path;
        EXPECT_TRUE(std::regex_match(first.host_path.substr(first.host_path.rfind('/') + 1), form)) << first.host_path;
        EXPECT_NE(first.host_path, second.host_path);
        WriteThrough(first, "never\r\n");
        // A record moved on hands the file over: only the last owner erases it.
        FileBeside moved(std::move(first));
        EXPECT_LT(first.file.handle, 0);
        EXPECT_EQ(RunTemporaryFiles(dir.path).size(), 2u);
        FileBeside assigned;
        assigned = std::move(moved);
        EXPECT_EQ(RunTemporaryFiles(dir.path).size(), 2u);
        EraseFileBeside(second);
        EXPECT_EQ(RunTemporaryFiles(dir.path).size(), 1u);
    }
    EXPECT_TRUE(RunTemporaryFiles(dir.path).empty());
    EXPECT_EQ(ReadFileBytes(dir / "A.TAG"), "old\r\n");

    FileBeside committed;
    ASSERT_EQ(CreateFileBeside(dir / "A.TAG", committed), kDosOk);
    WriteThrough(committed, "new\r\n");
    ASSERT_EQ(CommitFileBeside(committed), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "A.TAG"), "new\r\n");
    EXPECT_TRUE(RunTemporaryFiles(dir.path).empty());
    // Committed once: a second commit or an erase has nothing left to do.
    EXPECT_NE(CommitFileBeside(committed), kDosOk);
    EraseFileBeside(committed);
    EXPECT_EQ(ReadFileBytes(dir / "A.TAG"), "new\r\n");
}

// A record given another by assignment erases the file it held and takes the other's along;
// given itself, it keeps its own.
TEST(FileBesideTest, AnAssignedRecordErasesItsOwnFileAndTakesTheOtherAlong) {
    TempDir dir;
    WriteFileBytes(dir / "A.TAG", "old\r\n");
    FileBeside held, other;
    ASSERT_EQ(CreateFileBeside(dir / "A.TAG", held), kDosOk);
    ASSERT_EQ(CreateFileBeside(dir / "A.TAG", other), kDosOk);
    const std::string held_name = held.host_path;
    const std::string other_name = other.host_path;
    WriteThrough(other, "new\r\n");
    held = std::move(other);
    EXPECT_FALSE(PathExists(held_name));
    EXPECT_EQ(held.host_path, other_name);
    EXPECT_LT(other.file.handle, 0);
    FileBeside& same = held;
    held = std::move(same);
    EXPECT_TRUE(PathExists(other_name));
    ASSERT_EQ(CommitFileBeside(held), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "A.TAG"), "new\r\n");
    EXPECT_TRUE(RunTemporaryFiles(dir.path).empty());
}

TEST(FileBesideTest, TextWrittenThroughItsOwnHandleLeavesTheFileOpenForTheCommit) {
    TempDir dir;
    FileBeside file;
    ASSERT_EQ(CreateFileBeside(dir / "T.TAG", file), kDosOk);
    TextFile text;
    ASSERT_EQ(TextCreateBeside(file, text), kDosOk);
    text.write_ends = LineEnds::kLf;
    ASSERT_EQ(TextWriteLine(text, "one"), kDosOk);
    ASSERT_EQ(TextClose(text), kDosOk);
    ASSERT_EQ(CommitFileBeside(file), kDosOk);
    EXPECT_EQ(ReadFileBytes(dir / "T.TAG"), "one\n");
}

// Every end of a run takes its unfinished files along, the target left as it was.
TEST(FileBesideTest, AnEndingRunErasesWhatItDidNotCommit) {
    struct Case {
        const char* label;
        void (*end)();
        int exit_code;  // or -1 for an end by the signal
    };
    const Case cases[] = {
        {"exit", [] { std::exit(0); }, 0},
        {"ProgramExit", [] { ProgramExit(3); }, 3},
        {"RuntimeError", [] { RuntimeError(101); }, 101},
        {"SIGTERM", [] { std::raise(SIGTERM); }, -1},
        {"SIGINT", [] { std::raise(SIGINT); }, -1},
        {"SIGHUP", [] { std::raise(SIGHUP); }, -1},
        {"SIGQUIT", [] { std::raise(SIGQUIT); }, -1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFileBytes(dir / "A.TAG", "old\r\n");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            // A leaked record: nothing but the end of the run is left to erase its file.
            auto* file = new FileBeside;
            if (CreateFileBeside(dir / "A.TAG", *file) != kDosOk) _exit(90);
            if (DosWrite(file->file, "new", 3) != kDosOk) _exit(91);
            c.end();
            _exit(92);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool ended_right =
            c.exit_code < 0 ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == c.exit_code;
        EXPECT_TRUE(ended_right) << c.label << " " << status;
        EXPECT_TRUE(RunTemporaryFiles(dir.path).empty()) << c.label;
        EXPECT_EQ(ReadFileBytes(dir / "A.TAG"), "old\r\n") << c.label;
    }
}

// Another user who may rename entries of the directory swaps the file's name for a link to
// a file of its choice, over and over, while files are written and committed: not one byte
// reaches that file, and each commit either lands this run's own file or is refused.
TEST(FileBesideTest, ATemporarySwappedForALinkIsNeverWrittenThrough) {
    TempDir dir;
    MakeDirectory(dir / "shared");
    const std::string victim = dir / "victim";
    WriteFileBytes(victim, "secret\n");
    std::atomic<bool> done{false};
    std::atomic<long> swaps{0};
    std::thread watcher([&] {
        while (!done) {
            for (const std::string& name : RunTemporaryFiles(dir / "shared")) {
                const std::string path = dir / ("shared/" + name);
                if (std::rename(path.c_str(), (path + ".taken").c_str()) == 0 &&
                    symlink(victim.c_str(), path.c_str()) == 0)
                    ++swaps;
            }
        }
    });
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        // A new target each round: what a swap made of the last one is no part of this one.
        const std::string target = dir / ("shared/OUT" + std::to_string(round) + ".TAG");
        FileBeside file;
        ASSERT_EQ(CreateFileBeside(target, file), kDosOk);
        // Time for the watcher to find the name before the writes.
        for (int i = 0; i < 50; ++i) {
            WriteThrough(file, "x");
            std::this_thread::yield();
        }
        // A swap between the last look at the name and the rename moves the link into the
        // target's place; it writes nothing through.
        if (CommitFileBeside(file) != kDosOk) {
            ++refused;
        } else if (!S_ISLNK(StatOf(target).st_mode)) {
            EXPECT_EQ(ReadFileBytes(target), std::string(50, 'x')) << round;
        }
    }
    done = true;
    watcher.join();
    EXPECT_EQ(ReadFileBytes(victim), "secret\n");
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(refused, 0);
}

// The kernel's protected-symlinks rule, kept by the file layer whether the sysctl is on or not.
TEST(FileBesideTest, ALinkIsFollowedOnlyWhereTheProtectedSymlinksRuleWould) {
    uid_t nobody = 0;
    gid_t nobody_group = 0;
    if (!HaveNobody(nobody, nobody_group)) GTEST_SKIP() << "needs root and the user nobody to own links";
    struct Case {
        const char* label;
        mode_t directory_mode;
        bool directory_of_nobody;
        bool link_of_nobody;
        bool followed;
    };
    const Case cases[] = {
        {"sticky, world-writable, another user's link", 01777, false, true, false},
        {"sticky, world-writable, the user's own link", 01777, false, false, true},
        {"sticky, world-writable, the directory owner's link", 01777, true, true, true},
        {"world-writable, not sticky", 0777, false, true, true},
        {"sticky, not world-writable", 01775, false, true, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string shared = dir / "shared";
        MakeDirectory(shared);
        ASSERT_EQ(chmod(shared.c_str(), c.directory_mode), 0);
        if (c.directory_of_nobody) {
            ASSERT_EQ(chown(shared.c_str(), nobody, nobody_group), 0);
        }
        const std::string target = dir / "target";
        WriteFileBytes(target, "kept\n");
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        const std::string link = shared + "/A.NEW";
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        if (c.link_of_nobody) {
            ASSERT_EQ(lchown(link.c_str(), nobody, nobody_group), 0);
        }

        EXPECT_EQ(LinkMayBeFollowed(link), c.followed) << c.label;
        DosFile read;
        EXPECT_EQ(DosOpen(link, FileMode::kRead, read), c.followed ? kDosOk : kDosLinkRefused) << c.label;
        DosClose(read);
        FileBeside file;
        const int created = CreateFileBeside(link, file);
        EXPECT_EQ(created, c.followed ? kDosOk : kDosLinkRefused) << c.label;
        if (created == kDosOk) {
            WriteThrough(file, "new\n");
            ASSERT_EQ(CommitFileBeside(file), kDosOk) << c.label;
        }
        EXPECT_EQ(ReadFileBytes(target), c.followed ? "new\n" : "kept\n") << c.label;
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode)) << c.label;
        EXPECT_TRUE(RunTemporaryFiles(shared).empty()) << c.label;
    }
}

TEST(FileBesideTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    uid_t nobody = 0;
    gid_t nobody_group = 0;
    if (!HaveNobody(nobody, nobody_group)) GTEST_SKIP() << "needs root and the user nobody to own the file";
    TempDir dir;
    const std::string path = dir / "COLL.TAG";
    WriteFileBytes(path, "old\r\n");
    ASSERT_EQ(chown(path.c_str(), nobody, nobody_group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    FileBeside file;
    ASSERT_EQ(CreateFileBeside(path, file), kDosOk);
    WriteThrough(file, "new\r\n");
    ASSERT_EQ(CommitFileBeside(file), kDosOk);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, nobody);
    EXPECT_EQ(after.st_gid, nobody_group);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
}

// A user who may write the directory but cannot give the new file the old one's owner has
// the replacement refused, and the old file stays as it was.
TEST(FileBesideTest, WhereTheOwnerCannotBeKeptTheOldFileStays) {
    uid_t nobody = 0;
    gid_t nobody_group = 0;
    if (!HaveNobody(nobody, nobody_group)) GTEST_SKIP() << "needs root to act as a second user";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    const std::string path = dir / "ROOTS.TAG";
    WriteFileBytes(path, "old\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(nobody_group) != 0 || setuid(nobody) != 0) _exit(90);
        FileBeside file;
        _exit(CreateFileBeside(path, file) == kDosOwnerNotKept && file.file.handle < 0 ? 0 : 91);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(StatOf(path).st_uid, 0u);
    EXPECT_TRUE(RunTemporaryFiles(dir.path).empty());
}

}  // namespace
