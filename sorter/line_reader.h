// Tagline files read line by line through a large buffer: a line ends at CR LF, at a CR alone
// or at an LF alone; the character 1Ah ends the file wherever it stands; the first 255
// characters are the line and the rest of it is skipped (and counted). The sorter reads every
// input and every run this way.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

struct LineReader {
    DosFile file;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    std::size_t end_mark = 0;  // where the first 1Ah in the buffer stands; filled when none does
    bool end_of_data = false;
    int error = 0;  // the first failed read (DOS error number); nothing is read after it
    long cut_lines = 0;  // lines longer than 255 characters, read as their first 255
};

// 0, or the DOS error of the opening.
int OpenLineReader(std::string_view path, LineReader& reader, std::size_t buffer_size);
// True when no character follows or the next character is 1Ah (and after a failed read).
bool LineReaderAtEnd(LineReader& reader);
// Reads the next line into line (empty at the end); returns 0 or the pending read error.
int ReadTaglineLine(LineReader& reader, Text& line);
// The same into room for 255 characters; length gets the line's length.
int ReadTaglineLine(LineReader& reader, char* line, std::size_t& length);
void CloseLineReader(LineReader& reader);
