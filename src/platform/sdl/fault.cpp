/*
 * Catches four processor fault signals, reports each by a Windows-style name on standard error and
 * then in a message box, and lets the signal end the process.
 */
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/sdl/backends.h"

namespace {
const char* FaultName(int sig) {
    switch (sig) {
        case SIGSEGV:
        case SIGBUS: return "EXCEPTION_ACCESS_VIOLATION";
        case SIGFPE: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case SIGILL: return "EXCEPTION_ILLEGAL_INSTRUCTION";
        default: return "EXCEPTION_UNKNOWN";
    }
}

void OnFault(int sig) {
    const char* name = FaultName(sig);
    const char prefix[] = "Windows exception: ";
    // sizeof counts the closing null, so 19 of the 20 bytes are written.
    ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    ignored = write(STDERR_FILENO, name, std::strlen(name));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Windows exception", name, nullptr);
    // The process still ends as the crash it is, not with success.
    std::signal(sig, SIG_DFL);
    // The default action must be back by now, or this would lead into OnFault again.
    std::raise(sig);
}
}  // namespace

void InstallFaultHandler() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnFault);
}
