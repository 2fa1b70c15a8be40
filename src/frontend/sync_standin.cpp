// Stand-in for the online sync until the online-score library is bound: it
// keeps the real sync's keyboard flushes, so a held fire key syncs once.
#include "core/globals.h"
#include "online/online.h"
#include "platform/input.h"

int SyncScores() {
    FlushKeyboard();
    SyncStatus = "Error: offline";
    FlushKeyboard();
    return 0;
}

int CheckForUpdate() { return 0; }
