// The lock beside a file: told and bounded when another run holds it, never taken through a
// link or from another user, let go with its record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Sets QUILO_LOCK_WAIT for the lifetime of the value.
struct ScopedLockWait {
    explicit ScopedLockWait(const char* seconds) { setenv("QUILO_LOCK_WAIT", seconds, 1); }
    // The variable is removed, not put back to an earlier value, so two of these must not overlap.
    ~ScopedLockWait() { unsetenv("QUILO_LOCK_WAIT"); }
};

// Another run's hold on the lock file: a descriptor of its own with flock on it.
struct Holder {
    int handle = -1;
    explicit Holder(const std::string& path) {
        // flock belongs to the open file description, not to the process, so this separate open
        // shuts out LockFileBeside in the same process just as another run would.
        handle = open(path.c_str(), O_RDWR | O_CREAT, 0666);
        EXPECT_EQ(flock(handle, LOCK_EX), 0);
    }
    ~Holder() { close(handle); }
};

int g_waits_told = 0;
void CountWait() { ++g_waits_told; }

TEST(FileLockTest, AHeldLockIsToldOnceAndGivenUpAfterTheWait) {
    TempDir dir;
    WriteFileBytes(dir / "A.TAG", "x");
    Holder holder(dir / ".A.TAG.lock");
    ScopedLockWait wait("1");
    g_waits_told = 0;
    FileLock lock;
    EXPECT_EQ(LockFileBeside(dir / "A.TAG", lock, CountWait), kDosLockTimeout);
    EXPECT_EQ(g_waits_told, 1);
    // A lock given up leaves no handle, yet the record still names the lock file, and the holder's
    // file is left in place.
    EXPECT_LT(lock.handle, 0);
    EXPECT_EQ(lock.host_path, dir / ".A.TAG.lock");
    EXPECT_TRUE(PathExists(dir / ".A.TAG.lock"));
}

TEST(FileLockTest, TheWaitEndsAsSoonAsTheHolderLetsGo) {
    TempDir dir;
    // Far longer than the 300 ms hold, so success comes from the release and not from the end of
    // the wait.
    ScopedLockWait wait("30");
    auto holder = std::make_unique<Holder>(dir / ".A.TAG.lock");
    std::thread letting_go([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.reset();
    });
    g_waits_told = 0;
    FileLock lock;
    EXPECT_EQ(LockFileBeside(dir / "A.TAG", lock, CountWait), kDosOk);
    // The thread refers to the local holder, so it must be joined before the scope ends; the check
    // above is an EXPECT so that a failure still reaches this join.
    letting_go.join();
    EXPECT_EQ(g_waits_told, 1);
    EXPECT_GE(lock.handle, 0);
}

TEST(FileLockTest, TheWaitSettingIsReadAsWholeSeconds) {
    struct Case {
        const char* setting;
        int seconds;
    } cases[] = {{"", 10}, {"0", 0}, {"3", 3}, {"-1", 10}, {"2s", 10}, {"9999999", 10}, {"864000", 86400}};
    // A sign or a trailing letter gives the default of 10. 864000 is held at one day, 86400, while
    // the seven digits of 9999999 are not accepted and give 10 as well.
    for (const Case& c : cases) {
        ScopedLockWait wait(c.setting);
        EXPECT_EQ(LockWaitSeconds(), c.seconds) << c.setting;
    }
    unsetenv("QUILO_LOCK_WAIT");
    EXPECT_EQ(LockWaitSeconds(), 10);
}

TEST(FileLockTest, ALockFileThatIsALinkIsNeverFollowed) {
    TempDir dir;
    const std::string victim = dir / "victim";
    // The link's target does not exist: an open with O_CREAT that followed the link would make it,
    // so its absence below shows the link was not gone through.
    ASSERT_EQ(symlink(victim.c_str(), (dir / ".MSG.TXT.lock").c_str()), 0);
    FileLock lock;
    EXPECT_EQ(LockFileBeside(dir / "MSG.TXT", lock), kDosLockRefused);
    EXPECT_FALSE(PathExists(victim));
    EXPECT_EQ(lock.host_path, dir / ".MSG.TXT.lock");
}

TEST(FileLockTest, AnotherUsersLockFileIsNotTaken) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root and the user nobody to own the lock file";
    TempDir dir;
    WriteFileBytes(dir / ".MSG.TXT.lock", "");
    ASSERT_EQ(chown((dir / ".MSG.TXT.lock").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    FileLock lock;
    EXPECT_EQ(LockFileBeside(dir / "MSG.TXT", lock), kDosLockRefused);
    EXPECT_LT(lock.handle, 0);
    EXPECT_TRUE(PathExists(dir / ".MSG.TXT.lock"));
}

TEST(FileLockTest, ARecordLetsGoOfItsLockWhenItGoesAndHandsItOverWhenItMoves) {
    TempDir dir;
    // With a wait of zero the attempt on the held lock gives up at once instead of sitting out the
    // default 10 seconds.
    ScopedLockWait wait("0");
    FileLock moved;
    {
        FileLock lock;
        ASSERT_EQ(LockFileBeside(dir / "A.TAG", lock), kDosOk);
        moved = std::move(lock);
        EXPECT_LT(lock.handle, 0);
    }
    // Still held by the record it moved to: no other run gets it.
    FileLock other;
    EXPECT_EQ(LockFileBeside(dir / "A.TAG", other, CountWait), kDosLockTimeout);
    { FileLock gone(std::move(moved)); }
    // The temporary that took the lock over is gone, and the lock file went with it; the record
    // refused before can now take the lock.
    EXPECT_FALSE(PathExists(dir / ".A.TAG.lock"));
    EXPECT_EQ(LockFileBeside(dir / "A.TAG", other), kDosOk);
}

}  // namespace
