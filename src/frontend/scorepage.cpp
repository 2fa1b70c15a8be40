#include "frontend/scorepage.h"

int InAttract = 0;

void ShowHighScorePage() {}
void EditPlayerName() {}
void ShowSyncNotice() {}
std::string EightDigits(const std::string& number) { return number; }
