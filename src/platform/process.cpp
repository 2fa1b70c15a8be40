/*
 * Turns both ways of ending into a ProgramEnd with an exit code.
 */
#include "platform/process.h"

#include <cstdio>

void EndProgram() { throw ProgramEnd{0}; }

void ExitWithError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    throw ProgramEnd{-1};
}
