// Program entry, start-up and shutdown.
#pragma once
#include <string>
#include <vector>

// The process entry: start-up, the front end, the shutdown. The first call
// runs the program (and ends it by throwing ProgramEnd); later calls return 0.
int RunProgram(const std::vector<std::string>& args);
void RunMainFile();

// The screen opens in a window when the settings say so, or when the last
// command-line argument is exactly "-w".
bool OpensInWindow(int fullscreen, const std::string& commandArg);

// SinTable and CosTable: the sine and cosine of every whole degree, 0 to 360.
void CreateSinTables();

// Start-up steps 1 to 21, without the front end (used by tests and tools).
void StartUp();
