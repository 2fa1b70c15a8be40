// The big-enemy demo of the attract show: the demo title slides down while
// the three kinds of big enemy spin in place; then a scripted ship is thrown
// back by the left one, spins across the bottom one, flies up into the right
// one and bursts into sparks. 431 scripted frames, then the sparks.
#pragma once

// Turn of the three big enemies in degrees: +1 every frame of the screen and
// never reset, so each show turns them on from where the last one stopped.
extern int DemoFrame;
// The ship's x, or its turn while it turns in place; its y; its spin while it
// crosses the bottom big enemy.
extern float DemoShipA, DemoShipY;
extern int DemoShipSpin;

// Returns 0.
int ShowBigEnemyDemo();
