// A plain, slow rendering of VELMOR's steps one by one, to compare the program with: the line
// reading of tagline files, the chunk fill with its held-over line, the cleaning, the
// quicksort passes step for step, the duplicate removal and the merge loop with its winner
// rule. Texts are code page 437 bytes; std::string throughout.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ModelInput {
    std::string name;   // bare name, given as its own parameter
    std::string bytes;  // the file's contents
};

struct ModelResult {
    std::string out;          // standard output in code page 437, as a pipe gets it
    std::string output_file;  // the output file's bytes
};

// The run of "velmor <each input's name> <output_name>" in a directory that holds the inputs
// and, when existing_output is set, the output file; every input opens and the output file
// moves into the work directory; together they make at least one run. Every run takes part
// in one merge.
// Console text as a pipe or a file gets it from a program whose progress meters write each
// state over the one before with CR: of every line, what stands after its last CR.
std::string FinalLines(const std::string& terminal_text);

ModelResult ModelVelmor(const std::vector<ModelInput>& inputs,
                        const std::optional<std::string>& existing_output,
                        const std::string& output_name);

// The file cut to what an existing output file may be: its lines at most 255 characters and
// nothing after an end-of-file mark (the program refuses other output files).
std::string AsOutputFile(const std::string& bytes);

// The line order, byte by byte.
int ModelCompareLines(const std::string& a, const std::string& b);

// Console text as it reaches standard output: code page 437 turned into UTF-8, except the
// bytes that act on the console (bell, backspace, tab, line feed, carriage return).
std::string ConsoleUtf8(const std::string& cp437);

// The number right-aligned in width columns.
std::string ModelRightAligned(long long value, int width);
