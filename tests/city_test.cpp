// The city battle: slide, zoom, arena and its three endings, and the
// pixel-exact collision shapes of the rings and the core.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "game/city.h"
#include "game/guardian.h"
#include "game/waves.h"
#include "platform/mathutil.h"
#include "render/drawers.h"

// The fast overlap test gives the per-pixel answer for every placement:
// turned by whole and fractional angles, scaled, near edges and far apart.
TEST(CityShapes, FastOverlapMatchesPerPixelTest) {
    LoadBuiltInImagesOnce();
    CenterImageHandles();
    SeedRandom(99);
    struct Pair {
        ImageHandle a;
        int frame;
        ImageHandle b;
        int range;
    };
    const Pair pairs[] = {{ImgBonus, 0, ImgShot1, 200}, {ImgBonus, 1, ImgShot1, 140}, {ImgBonus, 2, ImgShot1, 60},
                          {ImgBonus, 0, ImgShip, 220},  {ImgShot1, 0, ImgShot2, 50}};
    const float scales[] = {1, 1, 1, 0.5f, 1.7f};
    int hits = 0, calls = 0;
    for (const Pair& p : pairs) {
        for (int i = 0; i < 600; ++i) {
            const double angle = RandomInt(0, 3) == 0 ? RandomInt(-720, 720) : RandomDouble(-400, 400);
            const float scale = scales[RandomInt(0, 4)];
            SetDrawRotation(angle);
            SetDrawScale(scale, scale);
            const int x = 512 + RandomInt(-p.range, p.range), y = 410 + RandomInt(-p.range, p.range);
            const int fast = ImagesOverlap(p.a, 512, 410, p.frame, p.b, x, y, 0);
            const int slow = ImagesOverlapPerPixel(p.a, 512, 410, p.frame, p.b, x, y, 0);
            ASSERT_EQ(fast, slow) << "frame " << p.frame << " angle " << angle << " scale " << scale << " at " << x
                                  << ", " << y;
            hits += fast;
            ++calls;
        }
    }
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    // Both answers occur often enough to mean something.
    EXPECT_GT(hits, calls / 5);
    EXPECT_LT(hits, calls * 4 / 5);
    // Images without masks (made by hand) fall back to the per-pixel test.
    TImage plain = *ImgShot1;
    plain.masks.clear();
    EXPECT_EQ(ImagesOverlap(&plain, 100, 100, 0, ImgShot1, 110, 100, 0), 1);
    EXPECT_EQ(ImagesOverlap(&plain, 100, 100, 0, ImgShot1, 200, 100, 0), 0);
}

// The shapes lie about their centred handles: both rings carry the plus
// mark in the middle, the core covers it, and nothing reaches the corners.
TEST(CityShapes, RingsAndCoreWhereTheyAreDrawn) {
    LoadBuiltInImagesOnce();
    CenterImageHandles();
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    auto at = [](int frame, int x, int y) { return ImagesOverlap(ImgBonus, 512, 410, frame, ImgShot1, x, y, 0); };
    EXPECT_EQ(at(0, 512, 410), 1);
    EXPECT_EQ(at(1, 512, 410), 1);
    EXPECT_EQ(at(2, 512, 410), 1);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(at(frame, 512 - 200, 410 - 200), 0);
}

namespace {
constexpr int kUnset = 100000;  // GuardianFireDelay before the arena sets it

class CityBattle : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        GuardianFireDelay = kUnset;
        GuardianDestroyed = 0;
    }
    void Sample(Frame& f) override {
        f.values["arena"] = GuardianFireDelay != kUnset;
        f.values["CityRot"] = CityRot;
        f.values["CityScale"] = CityScale;
        f.values["ShapeScale"] = ShapeScale;
        f.values["SirenVolume"] = SirenVolume;
        f.values["siren"] = static_cast<float>(Sound::IsPlaying("SirenSnd"));
        f.values["music"] = Volume(kMusicChannel);
        f.values["GuardianDestroyed"] = static_cast<float>(GuardianDestroyed);
        f.values["BlastScale"] = BlastScale;
        f.values["Lives"] = static_cast<float>(Lives);
        f.values["ringA"] = CityRingAAngle;
        f.values["shots"] = static_cast<float>(BulletsList.Count());
    }
    // Index of the first arena frame.
    size_t ArenaStart() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].values.at("arena") == 1) return i;
        return frames.size();
    }
    static bool Hits(int frame, float angle, int x, int y) {
        SetDrawRotation(angle);
        const bool hit = ImagesOverlap(ImgBonus, 512, 410, frame, ImgShot1, x, y, 0) != 0;
        SetDrawRotation(0);
        return hit;
    }
    // What each of the three shapes says about a shot at (x, y) now.
    static std::vector<bool> Touches(int x, int y) {
        return {Hits(0, CityRingAAngle, x, y), Hits(1, CityRingBAngle, x, y), Hits(2, 0, x, y)};
    }
    // The first place (scanning outwards row by row) where want(x, y) holds.
    template <typename F>
    static bool FindSpot(F want, int& x, int& y, int reach = 170) {
        for (int dy = -reach; dy <= reach; dy += 2)
            for (int dx = -reach; dx <= reach; dx += 2)
                if (want(512 + dx, 410 + dy)) {
                    x = 512 + dx, y = 410 + dy;
                    return true;
                }
        return false;
    }
    static void AddShot(int x, int y) {
        auto shot = std::make_shared<bullets>();
        shot->x = static_cast<float>(x);
        shot->y = static_cast<float>(y);
        BulletsList.AddLast(shot);
    }
    static bool Played(const Frame& f, const std::string& key) {
        return std::find(f.sounds.begin(), f.sounds.end(), key) != f.sounds.end();
    }
};
}  // namespace

// Untouched, the battle runs its fixed course: 97 frames of slide, 35 of zoom,
// then 1125 arena frames until the face has shrunk away. The siren reaches
// full volume in the arena's 59th frame.
TEST_F(CityBattle, SlideZoomAndTimeOut) {
    Level = 3;
    Sound::Play("ThrustSnd");
    Sound::ChannelVolume("ThrustSnd", 0.7f);
    onFrame = [](int) { EnemyBulletsList.Clear(); };  // the guardian never hits
    EXPECT_EQ(RunCityBattle(3), 0);
    const size_t arena = ArenaStart();
    int slide = 0;
    for (size_t i = 0; i < arena; ++i) slide += frames[i].values["CityRot"] > 0;
    EXPECT_EQ(slide, 97);
    EXPECT_EQ(static_cast<int>(arena) - slide, 35);
    EXPECT_EQ(static_cast<int>(frames.size() - arena), 1125);
    // The zoom draws at 1, 1.11, 1.22, 1.34, ... 83.2.
    EXPECT_FLOAT_EQ(frames[97].values["CityScale"], 1);
    EXPECT_NEAR(frames[98].values["CityScale"], 1.11f, 1e-5);
    EXPECT_NEAR(frames[99].values["CityScale"], 1.2225f, 1e-5);
    EXPECT_NEAR(frames[arena - 1].values["CityScale"], 83.2f, 0.1f);
    EXPECT_NEAR(CityScale, 103.1f, 0.1f);
    // Siren and music.
    EXPECT_LT(frames[arena + 57].values["SirenVolume"], 1);
    EXPECT_EQ(frames[arena + 58].values["SirenVolume"], 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_FLOAT_EQ(frames[i].values["music"], i < arena ? 0.1f : 0.5f) << i;
        EXPECT_EQ(frames[i].values["siren"], 1) << i;
    }
    EXPECT_EQ(Sound::IsPlaying("SirenSnd"), 0);
    EXPECT_FLOAT_EQ(Volume(8), 0);  // the thrust loop silenced
    // The face shrinks by 0.0004 a frame from 0.45; nothing won or lost.
    EXPECT_NEAR(frames[arena].values["ShapeScale"], 0.4496f, 1e-6);
    EXPECT_LE(ShapeScale, 0);
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(GuardianDestroyed, 0);
    EXPECT_TRUE(EnemyBulletsList.IsEmpty());
    EXPECT_TRUE(Played(frames[0], "sirensnd"));
    EXPECT_TRUE(Played(frames[0], "aproachthecity"));
}

// One shot on the core: blast and bursts, the arena ends 110 frames after the
// hit, and only then the extra life.
TEST_F(CityBattle, CoreDestroyed) {
    Level = 9;
    size_t hit = 0;  // index of the hit frame
    int arenaFrames = 0;
    onFrame = [&](int n) {
        EnemyBulletsList.Clear();
        if (frames.back().values.at("arena") != 1 || ++arenaFrames != 100) return;
        int x = 0, y = 0;
        ASSERT_TRUE(FindSpot([](int px, int py) { return Touches(px, py) == std::vector<bool>{false, false, true}; },
                             x, y, 80));
        AddShot(x, y);
        hit = static_cast<size_t>(n);
    };
    RunCityBattle(9);
    ASSERT_GT(hit, 0u);
    const Frame& first = frames[hit];
    EXPECT_TRUE(Played(first, "enemydie"));
    EXPECT_TRUE(Played(first, "enemydiesnd1"));
    EXPECT_FLOAT_EQ(first.values.at("GuardianDestroyed"), 1);
    EXPECT_NEAR(first.values.at("BlastScale"), 0.3f, 1e-6);
    EXPECT_EQ(first.values.at("siren"), 1);
    EXPECT_EQ(frames[hit + 1].values.at("siren"), 0);
    EXPECT_EQ(static_cast<int>(frames.size() - hit), 110);
    for (size_t i = hit; i < frames.size(); ++i) {
        const int k = static_cast<int>(i - hit) + 1;  // the hit frame is frame 1
        EXPECT_EQ(Played(frames[i], "enemydiesnd2"), k == 38 || k == 39) << k;
        EXPECT_EQ(frames[i].values.at("Lives"), 3) << k;
        EXPECT_EQ(frames[i].values.at("ringA"), first.values.at("ringA")) << "rings stand still";
        EXPECT_EQ(frames[i].values.at("shots"), 1) << "the shot is not spent";
    }
    EXPECT_EQ(Lives, 4);
    EXPECT_GT(BlastScale, 22);
}

// A shot that touches a ring is absorbed before the core is tested: one
// overlapping a ring and the core in the same frame leaves the guardian alive.
TEST_F(CityBattle, ShotOnRingAndCoreIsAbsorbed) {
    for (int ring : {0, 1}) {
        SCOPED_TRACE(ring);
        frames.clear();
        GuardianFireDelay = kUnset;
        int arenaFrames = 0;
        bool placed = false;
        int shotsAfter = -1, destroyedAfter = -1;
        onFrame = [&](int) {
            EnemyBulletsList.Clear();
            if (frames.back().values.at("arena") != 1) return;
            ++arenaFrames;
            if (arenaFrames == 20) {
                int x = 0, y = 0;
                ASSERT_TRUE(FindSpot(
                    [ring](int px, int py) {
                        const std::vector<bool> t = Touches(px, py);
                        return t[2] && t[static_cast<size_t>(ring)] && !t[static_cast<size_t>(1 - ring)];
                    },
                    x, y, 80));
                AddShot(x, y);
                placed = true;
            } else if (arenaFrames == 21) {
                shotsAfter = BulletsList.Count();
                destroyedAfter = GuardianDestroyed;
                ShapeScale = 0;  // the arena ends with this frame
            }
        };
        RunCityBattle(1);
        EXPECT_TRUE(placed);
        EXPECT_EQ(shotsAfter, 0);
        EXPECT_EQ(destroyedAfter, 0);
        EXPECT_EQ(GuardianDestroyed, 0);
    }
}

// The collision shapes turn by the rings' exact angles while the rings are
// drawn at the whole-degree parts.
TEST_F(CityBattle, ShapesTurnByExactAngles) {
    int arenaFrames = 0;
    int inside[2] = {}, outside[2] = {};
    bool survived[2] = {}, removed = false;
    std::vector<DrawnLine> drawnAt40;
    onFrame = [&](int) {
        EnemyBulletsList.Clear();
        if (frames.back().values.at("arena") != 1) return;
        ++arenaFrames;
        if (arenaFrames == 20) {
            // The next frame tests the outer ring at 40.75 degrees and draws it at 40.
            CityRingAAngle = 40.75f;
            auto only = [](int px, int py, bool exact, bool whole) {
                const std::vector<bool> t = Touches(px, py);
                return t[0] == exact && !t[1] && !t[2] && Hits(0, 40, px, py) == whole;
            };
            ASSERT_TRUE(FindSpot([&](int px, int py) { return only(px, py, true, false); }, inside[0], inside[1]));
            ASSERT_TRUE(FindSpot([&](int px, int py) { return only(px, py, false, true); }, outside[0], outside[1]));
            AddShot(inside[0], inside[1]);
            AddShot(outside[0], outside[1]);
        } else if (arenaFrames == 21) {
            BulletsList.ForEach([&](const std::shared_ptr<bullets>& b) {
                if (b->x == outside[0] && b->y == outside[1]) survived[1] = true;
                if (b->x == inside[0] && b->y == inside[1]) survived[0] = true;
            });
            removed = !survived[0];
            TraceRecorder ring;
            SetTracer(&ring);
            DrawCityRingA(40);
            SetTracer(&rec);
            drawnAt40 = ring.lines;
            ShapeScale = 0;
        }
    };
    RunCityBattle(4);
    EXPECT_TRUE(removed) << "the shot on the exact shape is absorbed";
    EXPECT_TRUE(survived[1]) << "the shot on the drawn angle's shape flies on";
    // That frame (the last: the face was set to nothing) drew the outer ring at 40 degrees.
    const std::vector<DrawnLine>& lines = frames.back().lines;
    ASSERT_FALSE(drawnAt40.empty());
    EXPECT_NE(std::search(lines.begin(), lines.end(), drawnAt40.begin(), drawnAt40.end()), lines.end());
}

// A guardian shot on the ship: the life-lost sequence over the frozen arena,
// then the arena ends in the same frame; on the last life the game is over.
TEST_F(CityBattle, HitByTheGuardian) {
    struct Case {
        int lives;
        const char *first, *second;
        int gameOver;
    };
    const Case cases[] = {{3, "red 12.000000 4.000000 life lost", "red 9.000000 16.000000 player 1 ready", 0},
                          {0, "red 10.000000 4.000000 final life lost", "red 12.000000 16.000000 game over!", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        frames.clear();
        GuardianFireDelay = kUnset;
        GameOver = 0;
        Lives = c.lives;
        size_t hit = 0;
        int arenaFrames = 0;
        onFrame = [&](int n) {
            if (frames.back().values.at("arena") != 1 || hit) return;
            EnemyBulletsList.Clear();
            if (++arenaFrames < 100) return;
            auto shot = std::make_shared<enemybullets>();
            shot->x = PlayerX + 10;  // within 24 pixels
            shot->y = PlayerY;
            EnemyBulletsList.AddLast(shot);
            hit = static_cast<size_t>(n);
        };
        RunCityBattle(2);
        ASSERT_GT(hit, 0u);
        // 125 frames of the sequence, then the arena frame of the hit ends the battle.
        EXPECT_EQ(frames.size() - hit, 126u);
        const float ringA = frames[hit - 1].values.at("ringA");
        EXPECT_TRUE(Played(frames[hit], "dingsnd"));
        EXPECT_TRUE(Played(frames[hit], "playerdiesnd"));
        for (size_t i = hit; i < hit + 125; ++i) {
            const Frame& f = frames[i];
            // (The first also records the arena frame that the hit broke off.)
            const std::vector<std::string> texts(f.texts.end() - std::min<size_t>(4, f.texts.size()), f.texts.end());
            const std::vector<std::string> expected = {
                "red 0.000000 0.500000 score:00000000",
                "red 0.000000 1.500000 lives:" + std::string(c.lives ? "03" : "00"), c.first, c.second};
            ASSERT_EQ(texts, expected) << i;
            EXPECT_EQ(f.values.at("ringA"), ringA) << "the rings stand still";
            EXPECT_EQ(f.values.at("siren"), 0);
            EXPECT_EQ(f.values.at("music"), 0.1f);
        }
        EXPECT_EQ(Lives, c.lives - 1);
        EXPECT_EQ(GameOver, c.gameOver);
        EXPECT_LE(ShapeScale, 0);
        EXPECT_EQ(GuardianDestroyed, 0);
    }
}

// After the battle the wave logic moves on to the next level in every case;
// its introduction and announcement follow only while lives are left.
TEST_F(CityBattle, LevelAdvancesAfterTheBattle) {
    for (int lives : {0, 2}) {
        SCOPED_TRACE(lives);
        frames.clear();
        GuardianFireDelay = kUnset;
        GameOver = 0;
        Lives = lives;
        Level = 2;
        Wave = 3;
        BonusTimer = 1000;
        EnemiesList.Clear();
        bool hit = false;
        int arenaFrames = 0;
        onFrame = [&](int) {
            if (frames.back().values.at("arena") != 1 || hit) return;
            EnemyBulletsList.Clear();
            if (++arenaFrames < 30) return;
            auto shot = std::make_shared<enemybullets>();
            shot->x = PlayerX;
            shot->y = PlayerY;
            EnemyBulletsList.AddLast(shot);
            hit = true;
        };
        CheckWaveProgress();
        EXPECT_TRUE(hit);
        EXPECT_EQ(Level, 3);
        EXPECT_EQ(Wave, 1);
        EXPECT_EQ(Lives, lives - 1);
        EXPECT_EQ(GameOver, lives == 0 ? 1 : 0);
        bool intro = false, announcement = false;
        for (const Frame& f : frames) intro |= Played(f, "guardian3speak"), announcement |= Played(f, "aproachingwave1");
        // The announcement is played after the last frame presented here.
        announcement |= std::find(rec.sounds.begin(), rec.sounds.end(), "aproachingwave1") != rec.sounds.end();
        rec.sounds.clear();
        EXPECT_EQ(intro, lives > 0);
        EXPECT_EQ(announcement, lives > 0);
    }
}
