// The online-score library's entries as the program calls them. Start-up
// fills them from the library; tests may put in-process stand-ins in place.
#pragma once

struct OnlineEntries {
    void (*SetServer)(const char*) = nullptr;
    void (*SetDelimiter)(const char*) = nullptr;
    void (*SetKey)(const char*) = nullptr;
    void (*SetKeySend)(const char*) = nullptr;
    void (*SetKeyReceive)(const char*) = nullptr;
    void (*Update)() = nullptr;
    void (*Send)(int, const char*, int, int) = nullptr;
    int (*GetNumberOfCommandsInQueue)() = nullptr;
    void (*Cancel)() = nullptr;
    int (*Receive)(int) = nullptr;
    int (*GetState)() = nullptr;
    const char* (*GetResult)(int) = nullptr;
    int (*GetNbOfLines)() = nullptr;
    // Outside the game's set: a CA file for a self-hosted server.
    void (*SetCertificateFile)(const char*) = nullptr;
};

// Uses these entries from now on; the game is online when every entry it
// calls is there. nullptr: offline.
void UseOnlineEntries(const OnlineEntries* entries);
// The reply loop's own bound in real milliseconds (45000 unless changed).
void SetReplyLoopBound(int ms);
