/*
 * Gives the screen tests their keyboard, their view of the screen and a fresh start for each test.
 * A global environment puts a pipe in place of standard input once, before the first test, and
 * TypeKeys then feeds that pipe. The two row helpers read live cells, while the log helpers read
 * the file whose path the environment set. The pipe and the path are shared by all tests in the
 * process, so each test must read the keys it types.
 */
#include "tests/screen/screen_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text/codepage.h"

namespace {

int key_pipe_write = -1;
std::string log_path;

// Standard input becomes the keys' pipe before any test reads a key, so the keyboard is in
// headless mode even when the tests run from a terminal.
class KeyPipe : public testing::Environment {
public:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_GE(dup2(ends[0], STDIN_FILENO), 0);
        close(ends[0]);
        key_pipe_write = ends[1];
        log_path = "/tmp/quilo-screen-log-" + std::to_string(getpid());
        setenv("QUILO_SCREEN_LOG", log_path.c_str(), 1);
        InitKeyboard();
    }
    void TearDown() override {
        unlink(log_path.c_str());
        close(key_pipe_write);
    }
};

// GoogleTest owns the environment and deletes it. The variable exists so that the registration
// runs during static initialization, ahead of the tests.
const testing::Environment* const key_pipe = testing::AddGlobalTestEnvironment(new KeyPipe);

}  // namespace

std::string RowText(int x, int y, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(ScreenCell(x + i, y).character);
    return text;
}

std::string RowAttributes(int x, int y, int count) {
    std::string attributes;
    for (int i = 0; i < count; ++i) attributes += static_cast<char>(ScreenCell(x + i, y).attribute);
    return attributes;
}

void TypeKeys(const std::string& bytes) {
    // A short write fails the test, but the assertion returns only from this function.
    ASSERT_EQ(write(key_pipe_write, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
}

std::string LastLoggedScreen() {
    std::ifstream log(log_path, std::ios::binary);
    std::stringstream content;
    content << log.rdbuf();
    std::string all = content.str();
    std::size_t start = all.rfind("--- screen\n");
    // The marker is 11 characters long, newline included. Without a marker, or without a log file,
    // the result is empty.
    return start == std::string::npos ? std::string() : all.substr(start + 11);
}

std::string LoggedRow(const std::string& picture, int y) {
    std::size_t start = 0;
    for (int row = 1; row < y; ++row) {
        start = picture.find('\n', start);
        if (start == std::string::npos) return std::string();
        ++start;
    }
    // In a last row without a newline, find gives npos; the count is then larger than what is
    // left, and substr stops at the end.
    return Utf8ToCp437(picture.substr(start, picture.find('\n', start) - start));
}

CursorRecord StartMachine(const BiosData& machine) {
    Bios = machine;
    return InitCursorShape();
}

void ScreenTest::SetUp() {
    cursor = StartMachine(BiosData{});
    BiosSetVideoMode(3);
    SetKeyboardInsertState(false);
    // Removes the previous test's log, so LastLoggedScreen cannot return an old picture.
    unlink(log_path.c_str());
}

void ScreenTest::TearDown() {
    // A test that leaves keys unread would hand them to the next one.
    EXPECT_FALSE(BiosKeyWaiting()) << "keys left unread";
}
