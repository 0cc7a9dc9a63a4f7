// The work directory: a name that another run's sweep removed between its making and its
// locking is passed over, and the run takes the next one.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/work_directory.h"
#include "tests/platform/platform_fixture.h"

namespace {

constexpr int kNoSeccomp = 250;

// Every flock of the calling thread waits for the supervisor, which before the first one
// goes on removes the directory first made, as another run's sweep would in that moment.
int MakeWithASweepBeforeTheLock(const std::string& directory) {
    std::atomic<int> listener{-1};
    std::thread sweep([&listener, &directory] {
        int handle = -1;
        while ((handle = listener.load()) < 0) std::this_thread::yield();
        seccomp_notif_sizes sizes{};
        if (syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) return;
        std::vector<unsigned char> request(sizes.seccomp_notif), response(sizes.seccomp_notif_resp);
        bool swept = false;
        for (;;) {
            std::memset(request.data(), 0, request.size());
            if (ioctl(handle, SECCOMP_IOCTL_NOTIF_RECV, request.data()) != 0) return;
            if (!swept) rmdir((directory + "/QW1").c_str());
            swept = true;
            std::memset(response.data(), 0, response.size());
            auto* answer = reinterpret_cast<seccomp_notif_resp*>(response.data());
            answer->id = reinterpret_cast<seccomp_notif*>(request.data())->id;
            answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ioctl(handle, SECCOMP_IOCTL_NOTIF_SEND, answer);
        }
    });
    sweep.detach();
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return kNoSeccomp;
    const long handle = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
    if (handle < 0) return kNoSeccomp;
    listener = static_cast<int>(handle);
    WorkDirectory work;
    if (MakeWorkDirectory(directory + "/OUT.TXT", "QW", work) != 0) return 1;
    struct stat status {};
    if (work.name != "QW2" || stat(work.host_path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return 2;
    return 0;
}

TEST(WorkDirectoryTest, ANameSweptAwayBeforeItIsLockedIsPassedOver) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system call filter is written for x86-64";
#endif
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) _exit(MakeWithASweepBeforeTheLock(dir.path));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoSeccomp) GTEST_SKIP() << "no system call supervisor can be set here";
    // 1: the making failed; 2: the run took the removed directory.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(PathExists(dir / "QW1"));
}

}  // namespace
