// The whole program with the online scores: a game's score synced from the
// score page lands in the table on the page and in Settings.dat, and a newer
// version on the server makes the main menu flash the update note.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/scorepage.h"
#include "frontend_run.h"
#include "score_server_fixture.h"

namespace {
std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text value of the trace's state.
std::string StateText(const std::string& line, const std::string& key) {
    const std::string pattern = "\"" + key + "\":\"";
    const size_t at = line.find(pattern);
    if (at == std::string::npos) return std::string();
    const size_t start = at + pattern.size();
    return line.substr(start, line.find('"', start) - start);
}

// Submits a score through the server's own interface, as another player would.
void SeedScore(const ScoreServer& server, const std::string& user, int score) {
    const std::string cmd = "curl -s -o /dev/null --cacert '" + server.CaFile() + "' -H 'X-Score-Key: " +
                            kTestScoreKey + "' '" + server.Address() + "/varnol_win.php?option=addscore&user=" +
                            user + "&level=9.3&score=" + std::to_string(score) +
                            "&date=01%20Jan%202026&version=1.2&platform=windows'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}
}  // namespace

TEST(OnlineEndToEnd, SyncFromTheScorePageAndUpdateNoteInTheMenu) {
    ScoreServer server({"--version", "varnol=1.3"});
    ASSERT_TRUE(server.Running());
    SeedScore(server, "champion", 999999);  // takes row 0, which the page does not show

    namespace fs = std::filesystem;
    const std::string name = "online-e2e";
    const fs::path dir = ProgramDir(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(VARNOL_ONLINE_LIBRARY, dir / "OSKA.so");
    std::ofstream(dir / "Online.cfg") << "server = " << server.Address() << "\nkey = " << kTestScoreKey
                                      << "\ncafile = " << server.CaFile() << "\n";

    // A game with the fire key pressed while turning, left by the exit prompt;
    // then the score page, its sync (the fire key held), back to the menu, quit.
    std::string script = std::string(kToTheMenu) + At(10, "press 13") + At(40, "down 37");
    for (int f = 50; f < 900; f += 6) script += At(f, "press 162");
    const int menu = 920, page = menu + 30, sync = page + 30, back = sync + 60, quit = back + 200;
    script += At(900, "up 37") + At(905, "press 27") + At(907, "press 89") + At(page, "press 32") +
              At(sync, "down 162") + At(sync + 2, "up 162") + At(back, "press 27") + At(quit, "press 27") +
              At(quit + 3, "press 89");
    const ProgramRun run = RunProgramScript(script, name, quit + 100, false);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_GT(run.frames.size(), static_cast<size_t>(back));

    const std::string& inMenu = run.frames[menu - 1];
    ASSERT_TRUE(IsMenuFrame(inMenu)) << "the game did not end in time for the script";
    const double score = StateNumber(inMenu, "Score");
    ASSERT_GT(score, 0) << "the scripted game scored nothing";
    const std::string scoreText = std::to_string(static_cast<int>(score));
    const std::string player = StateText(inMenu, "PlayerName");

    // After the sync the page shows the score in the table's first shown row.
    const std::string& afterSync = run.frames[back - 5];
    EXPECT_NE(afterSync.find("\"SyncStatus\":\"Synced...\""), std::string::npos) << afterSync.substr(0, 3000);
    EXPECT_TRUE(DrewText(afterSync, EightDigits(scoreText))) << afterSync.substr(0, 3000);
    EXPECT_FALSE(DrewText(afterSync, "champion"));

    // Back in the menu, the update note flashes.
    bool note = false;
    for (size_t f = static_cast<size_t>(back); f < static_cast<size_t>(quit); ++f)
        note = note || DrewText(run.frames[f], "updated version 1.3 available");
    EXPECT_TRUE(note);

    // Settings.dat keeps rows 1 to 5; the key is nowhere but in Online.cfg.
    const std::string settings = FileText(dir / "Settings.dat");
    const std::string level = std::to_string(static_cast<int>(StateNumber(inMenu, "Level"))) + "." +
                              std::to_string(static_cast<int>(StateNumber(inMenu, "Wave")));
    EXPECT_NE(settings.find(player + "\r\n" + level + "\r\n" + scoreText + "\r\nnoname\r\n"), std::string::npos);
    EXPECT_EQ(settings.find("champion"), std::string::npos);
    EXPECT_EQ(settings.find(kTestScoreKey), std::string::npos);
    EXPECT_EQ(FileText(dir / "trace.jsonl").find(kTestScoreKey), std::string::npos);
    EXPECT_EQ(run.stderrText.find(kTestScoreKey), std::string::npos);
    fs::remove_all(dir);
}
