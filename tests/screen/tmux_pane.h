// A real terminal for the tests: a tmux server of the test's own with one pane of a given
// size and terminal type, the pane's cells with their colours and looks, and keys sent to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct PaneCell {
    std::string glyph;
    int foreground = -1;  // terminal colour 0..15 (or 0..255), -1 for the default
    int background = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

// capture-pane -e output: text with SGR sequences, one line per row.
Pane ParseCapture(const std::string& text);
// The cell's foreground as 0..15, with bold standing for the bright half on 8 colours.
int Foreground(const PaneCell& cell);

// Polls condition every 100 ms until it holds or 30 s have passed on the clock: a loaded
// machine may take long to start a program and draw it, and a capture may itself be slow.
bool WaitFor(const std::function<bool()>& condition);

bool TmuxInstalled();

// The rows of a pane's text, each without its trailing blanks (the empty ones kept).
std::vector<std::string> PaneRows(const std::string& text);

class TmuxPane {
public:
    // Runs command through the shell in a pane of columns x rows, with TERM set to term inside
    // it (empty: tmux's own). The pane stays when the command ends.
    TmuxPane(int columns, int rows, const std::string& term, const std::string& command);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string Text() const;    // the pane's rows as plain UTF-8
    Pane Cells() const;          // with colours and looks
    bool WaitForText(const std::string& text) const;
    // Key names as tmux knows them ("Down", "C-c", "M-x", "Enter") or literal text.
    void Keys(const std::vector<std::string>& keys) const;
    void Literal(const std::string& text) const;
    // Bytes sent as they are, with no key translation between.
    void Bytes(const std::string& bytes) const;
    void Resize(int columns, int rows) const;
    // A value of the pane such as "#{cursor_flag}", without its line end.
    std::string Format(const std::string& format) const;
    // Everything the program writes to the terminal from now on goes to path too.
    void RecordOutput(const std::string& path) const;

private:
    std::string Run(std::vector<std::string> args) const;
    std::string socket_;
};
