// The set-up launch: when the mail reader's configuration changed, offer to run the set-up
// program in update mode.
#pragma once

#include <string_view>

#include "platform/text/text.h"

// The argument that makes the set-up program update without questions.
inline constexpr std::string_view kUpdateCode = "74185296374";

// Runs the set-up program and sets ExecResult; a program that cannot be started counts as
// one that did not complete.
void ExecProgram(const Text& path, const Text& arguments);

void RunSetup();
