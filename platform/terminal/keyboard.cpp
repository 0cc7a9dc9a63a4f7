// The keyboard: the one-key BIOS buffer filled from the terminal or from standard input.
#include "platform/terminal/keyboard.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/pc/video.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/key_decode.h"
#include "platform/terminal/late_sequence.h"
#include "platform/terminal/screen_log.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_restore.h"

namespace {

enum class KeySource { kNotChosen, kHeadless, kTerminal, kMemory };

constexpr std::uint8_t kInsertFlag = 0x80;
// Bytes of one escape sequence come together; a pause this long after ESC means Esc alone.
// ESCDELAY (milliseconds, as for other terminal programs) sets another pause.
constexpr int kDefaultSequencePause_ms = 50;
constexpr int kLongestSequencePause_ms = 10000;
// How long one idle call sleeps when no key comes.
constexpr int kIdleSleep_ms = 100;
// The rest of a sequence that the pause cut short is still taken as its rest when each of its
// bytes comes within this long of the one before (twice the pause, half a second at least).
constexpr int kShortestLateWindow_ms = 500;

int NextKeyByte();

// What the keyboard holds between calls; SetMemoryKeys starts it afresh.
struct KeyboardState {
    KeySource source = KeySource::kNotChosen;
    // The BIOS keeps the key that is waiting until it is read.
    bool key_waiting = false;
    KeyPress waiting_key;
    bool input_ended = false;
    // The screen goes to the log once per wait, however often the wait looks for a key.
    bool wait_logged = false;
    // ReadKey's second half: the scan code of an extended key.
    bool console_scan_pending = false;
    std::uint8_t console_scan = 0;
    int sequence_pause_ms = kDefaultSequencePause_ms;
    // The bytes of the keys, and the one the decoder gave back.
    KeyByteSource bytes{NextKeyByte, nullptr};
    // The keys of SetMemoryKeys.
    std::string memory_keys;
    std::size_t memory_position = 0;
    void (*memory_keys_ended)() = nullptr;
    // The bytes of the key being decoded, and whether a pause ended it.
    std::string key_bytes;
    bool key_cut = false;
    // A terminal's sequence that a pause cut short: what its rest still awaits, and until when.
    LateRest late_rest = LateRest::kNone;
    std::chrono::steady_clock::time_point late_until;
};
KeyboardState keyboard;

const KeyDecoding kTerminalDecoding{true, &TerminalKeySequences()};

void ChooseSequencePause() {
    const char* setting = std::getenv("ESCDELAY");
    if (setting == nullptr || *setting == '\0') return;
    char* end = nullptr;
    long pause = std::strtol(setting, &end, 10);
    if (*end == '\0' && pause >= 0 && pause <= kLongestSequencePause_ms)
        keyboard.sequence_pause_ms = static_cast<int>(pause);
}

void ChooseSource() {
    if (keyboard.source != KeySource::kNotChosen) return;
    ChooseSequencePause();
    if (isatty(STDIN_FILENO) && TerminalOpenInput(TakeLateSequenceRest)) {
        keyboard.source = KeySource::kTerminal;
        keyboard.bytes = KeyByteSource(NextKeyByte, &kTerminalDecoding);
    } else {
        keyboard.source = KeySource::kHeadless;
    }
}

constexpr int kNoByte = -1;
constexpr int kInputEnd = -2;

// Headless keys share standard input with the console's line input, byte by byte.
int StandardInputByte(int timeout_ms) {
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    if (poll(&wanted, 1, timeout_ms) <= 0) return kNoByte;
    int byte = ConsoleReadByte();
    return byte < 0 ? kInputEnd : byte;
}

// The next byte of the keys within timeout_ms (negative: however long it takes), the byte
// given back to the decoder aside.
int ReadByteWithin(int timeout_ms) {
    int byte = kInputEnd;
    if (keyboard.source == KeySource::kTerminal) byte = TerminalReadByte(timeout_ms);
    else if (keyboard.source == KeySource::kHeadless) byte = StandardInputByte(timeout_ms);
    else if (keyboard.memory_position < keyboard.memory_keys.size())
        byte = static_cast<unsigned char>(keyboard.memory_keys[keyboard.memory_position++]);
    if (byte == kTerminalEnd || byte == kInputEnd) {
        keyboard.input_ended = true;
        return kInputEnd;
    }
    return byte < 0 ? kNoByte : byte;
}

// The bytes after the first one of a key: a pause means the key has no more.
int NextKeyByte() {
    int byte = ReadByteWithin(keyboard.sequence_pause_ms);
    if (byte < 0) {
        keyboard.key_cut = true;
        return -1;
    }
    keyboard.key_bytes += static_cast<char>(byte);
    return byte;
}

int LateWindow_ms() {
    int window = 2 * keyboard.sequence_pause_ms;
    return window < kShortestLateWindow_ms ? kShortestLateWindow_ms : window;
}

// A terminal's key that a pause cut short may have the rest of its sequence still on the way.
void NoteCutSequence() {
    if (keyboard.source != KeySource::kTerminal || !keyboard.key_cut) return;
    keyboard.late_rest = RestAfterCut(keyboard.key_bytes);
    keyboard.late_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LateWindow_ms());
}

// A byte that continues the cut sequence within the late window is swallowed; any other byte
// ends the wait for the rest and is a key of its own.
bool SwallowedAsLateRest(int byte) {
    if (keyboard.late_rest == LateRest::kNone) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now > keyboard.late_until || !TakesLateByte(keyboard.late_rest, byte)) {
        keyboard.late_rest = LateRest::kNone;
        return false;
    }
    keyboard.late_until = now + std::chrono::milliseconds(LateWindow_ms());
    return true;
}

// The BIOS toggles the Insert state as the Ins key comes in.
void TakeIn(const KeyPress& key) {
    if (key.ascii == 0 && key.scan == ScanCode::kIns) Bios.keyboard_flags ^= kInsertFlag;
    keyboard.waiting_key = key;
    keyboard.key_waiting = true;
}

// Decodes one key when its first byte comes within timeout_ms.
bool FillKey(int timeout_ms) {
    if (keyboard.key_waiting) return true;
    for (;;) {
        // A byte the decoder gave back as the input ended (the "O" after a lone ESC) is
        // still a key of its own.
        if (keyboard.input_ended && !keyboard.bytes.HoldsPutBack()) return false;
        if (keyboard.source == KeySource::kTerminal && !TerminalScreenSeen()) {
            TerminalAwaitChange(timeout_ms < 0 ? kIdleSleep_ms : timeout_ms);
            return false;
        }
        if (!keyboard.bytes.HoldsPutBack()) {
            int first = ReadByteWithin(timeout_ms);
            if (first < 0) return false;
            if (SwallowedAsLateRest(first)) continue;
            keyboard.bytes.PutBack(first);
        }
        keyboard.key_bytes.assign(1, static_cast<char>(keyboard.bytes.PutBackByte()));
        keyboard.key_cut = false;
        KeyPress key;
        DecodeResult result = DecodeKey(keyboard.bytes, key);
        NoteCutSequence();
        if (result == DecodeResult::kKey) {
            TakeIn(key);
            return true;
        }
    }
}

void LogWait() {
    if (keyboard.wait_logged) return;
    keyboard.wait_logged = true;
    AppendScreenLog();
}

// Waits for a key the way the BIOS does; the keys running out end the program.
void AwaitKey() {
    for (;;) {
        if (keyboard.source == KeySource::kTerminal) TerminalShow();
        if (FillKey(kIdleSleep_ms)) return;
        if (keyboard.input_ended) EndOfKeyInput();
    }
}

KeyPress TakeKey() {
    keyboard.key_waiting = false;
    keyboard.wait_logged = false;
    return keyboard.waiting_key;
}

// Keys without echo on the console: the terminal's own modes, only without line editing.
// A signal that stops the program gives the terminal its own modes back; SIGCONT takes the
// keys' modes again, so that a question goes on reading single keys after fg.
termios console_modes{};
termios console_key_modes{};

void UndoConsoleKeyModes() { tcsetattr(STDIN_FILENO, TCSANOW, &console_modes); }
void RedoConsoleKeyModes() { tcsetattr(STDIN_FILENO, TCSANOW, &console_key_modes); }

class ConsoleKeyModes {
public:
    ConsoleKeyModes() {
        saved_ = tcgetattr(STDIN_FILENO, &console_modes) == 0;
        if (!saved_) return;
        console_key_modes = console_modes;
        console_key_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        console_key_modes.c_cc[VMIN] = 1;
        console_key_modes.c_cc[VTIME] = 0;
        // Held first: a signal that comes in between finds the modes to put back.
        HoldTerminalChange(TerminalChange::kKeyModes, UndoConsoleKeyModes, RedoConsoleKeyModes);
        RedoConsoleKeyModes();
    }
    ~ConsoleKeyModes() {
        if (!saved_) return;
        TakeLateSequenceRest();
        ReleaseTerminalChange(TerminalChange::kKeyModes);
        UndoConsoleKeyModes();
    }
    ConsoleKeyModes(const ConsoleKeyModes&) = delete;
    ConsoleKeyModes& operator=(const ConsoleKeyModes&) = delete;

private:
    bool saved_ = false;
};

}  // namespace

void InitKeyboard() { ChooseSource(); }

void TakeLateSequenceRest() {
    while (keyboard.late_rest != LateRest::kNone && !keyboard.bytes.HoldsPutBack()) {
        const auto left = keyboard.late_until - std::chrono::steady_clock::now();
        const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        if (left_ms <= 0) break;
        int byte = ReadByteWithin(static_cast<int>(left_ms));
        if (byte == kInputEnd) break;
        if (byte < 0) continue;
        if (!SwallowedAsLateRest(byte)) keyboard.bytes.PutBack(byte);
    }
    keyboard.late_rest = LateRest::kNone;
}

bool BiosKeyWaiting() {
    ChooseSource();
    return FillKey(0);
}

KeyPress BiosReadKey() {
    ChooseSource();
    LogWait();
    AwaitKey();
    return TakeKey();
}

void DosIdle() {
    ChooseSource();
    LogWait();
    if (keyboard.source == KeySource::kTerminal) TerminalShow();
    if (!FillKey(kIdleSleep_ms) && keyboard.input_ended) EndOfKeyInput();
}

void EndOfKeyInput() {
    if (keyboard.source == KeySource::kMemory && keyboard.memory_keys_ended != nullptr)
        keyboard.memory_keys_ended();
    LeaveScreen();
    ConsoleErrorLine("\xFE Error: end of key input");
    ProgramExit(255);
}

bool KeyboardInsertState() { return (Bios.keyboard_flags & kInsertFlag) != 0; }

void SetKeyboardInsertState(bool on) {
    if (on) Bios.keyboard_flags |= kInsertFlag;
    else Bios.keyboard_flags &= static_cast<std::uint8_t>(~kInsertFlag);
}

void Sound(int) {
    ChooseSource();
    if (keyboard.source == KeySource::kTerminal) TerminalBell();
}

void NoSound() {}

void Delay(int milliseconds) {
    if (milliseconds <= 0 || keyboard.source == KeySource::kMemory) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

char ConsoleReadKey() {
    if (keyboard.console_scan_pending) {
        keyboard.console_scan_pending = false;
        return static_cast<char>(keyboard.console_scan);
    }
    ChooseSource();
    LeaveScreen();
    ConsoleFlush();
    {
        ConsoleKeyModes modes;
        while (!FillKey(kIdleSleep_ms)) {
            if (keyboard.input_ended) break;
            ConsoleAskAgainAfterStop();
        }
    }
    if (!keyboard.key_waiting) EndOfKeyInput();
    KeyPress key = TakeKey();
    if (key.ascii == 0) {
        keyboard.console_scan_pending = true;
        keyboard.console_scan = key.scan;
    }
    return static_cast<char>(key.ascii);
}

void LeaveScreen() {
    if (keyboard.source == KeySource::kTerminal) TerminalLeave();
}

void RedrawScreen() {
    if (keyboard.source == KeySource::kTerminal) TerminalRedraw();
}

void SetMemoryKeys(std::string_view bytes, void (*keys_ended)()) {
    keyboard = {};
    keyboard.source = KeySource::kMemory;
    keyboard.memory_keys.assign(bytes);
    keyboard.memory_keys_ended = keys_ended;
}
