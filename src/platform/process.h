// Ending the process. The game never calls exit() itself: EndProgram and
// ExitWithError throw ProgramEnd, which the executables' main() turns into the
// exit code. That keeps tests and the headless runner in control.
#pragma once
#include <string>

struct ProgramEnd {
    int code;
};

// Ends the process with exit code 0.
[[noreturn]] void EndProgram();
// Writes the text to standard error and ends the process with exit code -1.
[[noreturn]] void ExitWithError(const std::string& text);
