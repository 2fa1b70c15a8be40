// The line-table drawers: each scales, turns and centres the lines of one
// working array and draws every line as a glow line of its own.
#pragma once

// ShapeLines with ShapeScale, ShapeAngle and ShapeLineWidth.
void DrawCurrentShape();                // about (512, 386), flicker every 33 lines
void DrawCurrentShapeOffset(int dy);    // about (512, 386 + dy)
void DrawIntroLogo();                   // about (512, 386), flicker every 101 lines
void DrawGuardian();                    // about (512, 410), table colours

// CityLines.
void DrawCity();                        // CityScale, CityRot, CityWidth about (512, 386)
void DrawCityAt(int dy, float scale);   // unturned, width 20, about (512, 400 - dy)

// Titles, width 20 unless noted; the three title-logo drawers set CityRot to 0.
void DrawTitleLogo(int dy);             // TitleLines about (512, 400 - dy)
void DrawTitleReveal();                 // first VisibleLines of RevealLines about (512, 400)
void DrawTitleRevealFlashing();         // the same in random colours, about half hidden
void DrawScreenTitle();                 // TitleShapeLines about (512, 375), width 40

// The city's rings, core and blast on the extra-ship screen (about (512, 530))
// and in the city battle (about (512, 410)).
void DrawTitleRingA(int angle);
void DrawTitleRingB(int angle);
void DrawTitleCore();
void DrawTitleBlast();                  // BlastScale
void DrawCityRingA(int angle);
void DrawCityRingB(int angle);
void DrawCityCore();
void DrawCityBlast();                   // BlastScale

// LogoLines turned by LogoAngle about (150, 300); LogoAngle then grows by 1.
void DrawSpinningLogo();
