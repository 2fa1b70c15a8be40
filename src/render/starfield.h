// The backgrounds: the falling star field, the rotating star field that turns
// about the screen centre, and the three glowing rectangles around the play
// field.
#pragma once

int CreateStars();
int UpdateStarfield();
int CreateRotatingStars();
int UpdateRotatingStars();
int DrawPlayfieldBorder();
