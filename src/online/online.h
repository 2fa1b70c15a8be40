// Online scores: the sync of the score page.
#pragma once

// Submits the last score when it is above 0, fetches the top table and sets
// SyncStatus; flushes the keyboard at its start and at its end. Returns 0.
int SyncScores();
// Fetches the version list and sets UpdateMessage. Returns 0.
int CheckForUpdate();
