// Losing a life during a wave: the ship breaks into five spinning fragments,
// eighteen rays fly out, two lines of text announce the loss, and at the end
// one life is taken off.
#pragma once

// The alpha of the fragment processed last; the sequence ends at 0 or below.
extern float FragAlpha;

// The life-lost sequence (125 frames); Lives is one lower afterwards.
int ShowLifeLost();
// One ship fragment n (0 to 4) at the ship, flying along heading 72n.
int AddPlayerFrag(int n);
// One explosion ray at the ship along heading a.
int SpawnPlayerExplodeRay(int a);

// Pieces shared with the loss inside the city battle.
// Empties the fragment, spark, ray and streak lists and adds the five
// fragments and eighteen rays.
void StartShipExplosion();
// Draws and moves every fragment (setting FragAlpha), then every ray;
// leaves rotation 0 and alpha 1.
void DrawShipExplosion();
// The two texts that Lives (before the loss) selects, on the given rows.
void DrawLifeLostTexts(float firstRow, float secondRow);
// The end of either sequence: one life less, alpha 1, and a cleared screen
// for the rest of the caller's frame.
void EndLifeLost();
