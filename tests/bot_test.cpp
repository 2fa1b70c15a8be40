// A bot plays whole games through varnol-headless: seeded random turns,
// thrust and fire, now and then the hold key and the exit prompt answered
// with N. Every frame of every game must keep the game's invariants.
#include <gtest/gtest.h>

#include <future>
#include <random>
#include <vector>
#include <sstream>

#include "gameloop_headless.h"

namespace {
constexpr int kLeft = 37, kRight = 39, kThrust = 164, kFire = 162, kHold = 19, kEscape = 27, kNo = 78, kSpace = 32;

// One game's script, long enough to outlast any game the bot plays.
std::string BotScript(uint32_t seed, int frames) {
    std::mt19937 rng(seed);
    auto chance = [&](int percentTimesTen) { return static_cast<int>(rng() % 1000) < percentTimesTen; };
    std::ostringstream out;
    bool held[256] = {};
    for (int f = 1; f < frames;) {
        for (int key : {kLeft, kRight, kThrust}) {
            if (!chance(100)) continue;
            out << f << (held[key] ? " up " : " down ") << key << "\n";
            held[key] = !held[key];
        }
        if (chance(300)) out << f << " press " << kFire << "\n";
        if (chance(2)) {
            // Hold, then any key goes on with the game.
            out << f << " press " << kHold << "\n" << f + 1 << " press " << kSpace << "\n";
            ++f;
        } else if (chance(2)) {
            // Open the exit prompt and answer no.
            out << f << " press " << kEscape << "\n" << f + 1 << " press " << kNo << "\n";
            ++f;
        }
        f += 1 + static_cast<int>(rng() % 6);
    }
    return out.str();
}

struct Bound {
    const char* list;
    int low, high;
};
constexpr Bound kBounds[] = {
    {"BulletsList", 0, 4},        {"EnemyBulletsList", 0, 64}, {"EnemiesList", 0, 9},
    {"BigEnemiesList", 4, 4},     {"BlipsList", 0, 300},       {"StarsList", 40, 40},
    {"Stars2List", 50, 50},       {"FragsList", 0, 5},         {"PlayerExplodeList", 0, 18},
    {"EnemyExplodeList", 0, 180}, {"SwirlList", 0, 0},         {"LettersList", 0, 0},
};

// Checks every frame of one game; gives the number of frames.
size_t CheckGame(const GameRun& run, uint32_t seed) {
    SCOPED_TRACE(testing::Message() << "bot seed " << seed);
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(run.frames.empty());
    double lastScore = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const std::string& f = run.frames[i];
        const size_t state = f.find("\"state\":");
        const double lives = TraceNumber(f, "Lives", state), score = TraceNumber(f, "Score", state);
        const double level = TraceNumber(f, "Level", state), wave = TraceNumber(f, "Wave", state);
        const double music = TraceNumber(f, "musicgame");
        bool ok = lives >= -1 && lives <= 4 && score >= lastScore && level >= 1 && level <= 9 && wave >= 1 &&
                  wave <= 3 && (music == 0.1 || music == 0.2 || music == 0.5);
        for (const Bound& b : kBounds) {
            const double n = TraceNumber(f, b.list, state);
            if (n < b.low || n > b.high) {
                ADD_FAILURE() << b.list << " " << n << " in frame " << i + 1;
                ok = false;
            }
        }
        if (!ok) {
            ADD_FAILURE() << "frame " << i + 1 << ": " << f.substr(0, 2000);
            break;
        }
        lastScore = score;
    }
    // A game lost shows its last life gone in its last frame.
    if (!run.frames.empty()) {
        const std::string& last = run.frames.back();
        EXPECT_EQ(TraceNumber(last, "Lives"), -1);
        EXPECT_TRUE(TraceHasText(last, "red", "0", "1.5", "lives:-1"));
    }
    return run.frames.size();
}

TEST(BotTest, PlaysTwentyThousandFramesOfWholeGamesWithinTheRules) {
    // Games run four at a time, each its own process with its own script.
    size_t total = 0;
    uint32_t seed = 20261217;
    while (total < 20000 && !HasFailure()) {
        std::vector<std::future<GameRun>> batch;
        for (int i = 0; i < 4; ++i, ++seed) {
            batch.push_back(std::async(std::launch::async, [seed] {
                return RunGameScene(BotScript(seed, 60000), "bot-" + std::to_string(seed));
            }));
        }
        for (size_t i = 0; i < batch.size(); ++i)
            total += CheckGame(batch[i].get(), seed - 4 + static_cast<uint32_t>(i));
    }
    EXPECT_GE(total, 20000u);
}

TEST(BotTest, SameScriptGivesTheSameTrace) {
    const std::string script = BotScript(77, 60000);
    const GameRun a = RunGameScene(script, "bot-a", "--frames 1500");
    const GameRun b = RunGameScene(script, "bot-b", "--frames 1500");
    ASSERT_GT(a.frames.size(), 500u);
    EXPECT_EQ(a.frames.size(), b.frames.size());
    EXPECT_TRUE(a.frames == b.frames);
}
}  // namespace
