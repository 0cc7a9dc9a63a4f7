// The console: line output and input on standard output and standard input. Texts are code
// page 437 inside the programs and UTF-8 outside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/text.h"

// A full-screen display on the same terminal registers how to give the terminal back; the
// console calls it before it writes, reads or clears. nullptr for none.
void SetConsoleHandOver(void (*hand_over)());

void ConsoleWrite(std::string_view cp437);      // no line end
void ConsoleWriteLine(std::string_view cp437);  // then "\n"
void ConsoleFlush();
// A line that tells why the run ends, on standard error; an unfinished line of standard
// output is ended first, so that each stands on its own where both reach one terminal.
void ConsoleErrorLine(std::string_view cp437);
// Whether the last console output ended its line (true before any output).
bool ConsoleAtLineStart();
// After a stop and fg the shell has written its own lines: the question that waits for its
// answer (the line begun on standard output) is written again. Reading a line does it.
void ConsoleAskAgainAfterStop();
// One byte of standard input, -1 at its end. Unbuffered, so that line input and key input
// can take turns on the same input without one swallowing the other's bytes.
int ConsoleReadByte();
// Reads one line (without its end) from standard input, UTF-8 turned into code page 437
// (unmappable characters become "?"). False at the end of input.
bool ConsoleReadLine(Text& line);
// The terminal's clear sequence when standard output is a terminal, nothing otherwise.
void ConsoleClearScreen();
bool StdoutIsTerminal();
bool StdinIsTerminal();
