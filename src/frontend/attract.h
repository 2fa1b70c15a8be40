// The attract show: six screens that the main menu runs by itself when left
// alone, and the narrator screen that opens it. A press of a listed key in a
// screen's interruptible phase ends that screen after the frame and skips the
// rest of the show.
#pragma once

// Narrator, extra-ship screen, big-enemy demo, title reveal, scoring table and
// score page in turn, each only while no key has broken the show off; then
// the menu's demo flight starts again from its first record. Returns 0.
int RunAttractSequence();

// One black frame, half a second's pause, the face speaking while
// "AttractSpeak" plays (Escape cuts the wait short, not the speech), then the
// music ramps back up over 31 frames. Returns 0.
int ShowAttractNarrator();

// The attract poll at the end of an interruptible frame: polls the listed
// keys, then asks for an Escape press (using up one that the poll left
// pending). True when the phase ends: by its own condition, by a key that
// broke the show off, or by Escape.
bool AttractPhaseEnds(bool ownEnd);
