// The self-running show that the main menu starts when left alone.
#pragma once

// Six screens in order; a listed key breaks it off. Returns 0.
int RunAttractSequence();
