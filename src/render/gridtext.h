// Text on the character grid: a column is 28 pixels wide (24 and 26 in the
// narrow and medium forms), a row 36 pixels high. The first character of a
// text at column c sits in cell c + 1. Characters the fonts lack leave an
// empty cell.
#pragma once
#include <string>

// The glyphs in frame order, the same in every font.
extern const std::string GridTextCharacters;

int DrawGridText(const std::string& text, float column, float row);
int DrawGridTextGreen(const std::string& text, float column, float row);
int DrawGridTextBlue(const std::string& text, float column, float row);
int DrawGridTextCyan(const std::string& text, float column, float row);
int DrawGridTextNarrow(const std::string& text, float column, float row);
int DrawGridTextMedium(const std::string& text, float column, float row);
