// Stand-in for the online sync until the online-score library is bound.
#include "core/globals.h"
#include "online/online.h"

int SyncScores() {
    SyncStatus = "Error: offline";
    return 0;
}
int CheckForUpdate() { return 0; }
