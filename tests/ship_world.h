// A small world for the gameplay tests: empty game lists, the ship at its
// start, level 1 wave 1, a fixed random seed, a virtual clock (so that
// sequences that present frames do not wait), and a recorder for what is
// drawn and heard.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/entities.h"
#include "core/globals.h"
#include "core/program.h"
#include "game/ship.h"
#include "game/enemies.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "trace_recorder.h"

class ShipWorld : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltInImagesOnce();
        CreateSinTables();
        SetTimeSource(&clock_);
        OpenGraphics(1024, 768, 0, 60, 0);  // a fresh 60 Hz schedule on this clock
        ClearGameLists();
        Input().Flush();
        SeedRandom(20261217);
        Level = 1;
        Wave = 1;
        DemoMode = 0;
        Score = 0;
        Lives = 4;
        GameOver = 0;
        BonusTimer = 4100;
        EnemyAimAngle = 0;
        Thrusting = 0;
        ResetPlayer();
        SetTracer(&rec);
    }
    void TearDown() override {
        SetTracer(nullptr);
        SetInputDevice(nullptr);
        OpenGraphics(1024, 768, 0, 60, 0);  // leave no schedule on this clock behind
        SetTimeSource(nullptr);
        Input().Flush();
        ClearGameLists();
        SetDrawRotation(0);
        SetDrawScale(1, 1);
        SetColor(255, 255, 255);
        SetAlpha(1);
    }

    // An enemy with explicit fields and the radius of its picture.
    std::shared_ptr<enemies> AddEnemy(float x, float y, int kind, int stage, float speedx = 0, float speedy = 0) {
        auto e = std::make_shared<enemies>();
        e->x = x;
        e->y = y;
        e->EnemyType = 3 * kind - 4;
        e->Stage = stage;
        e->PursuitMode = kind % 2 == 0 ? 1 : 0;
        e->SpeedMultiplier = 2.2f;
        e->speedx = speedx;
        e->speedy = speedy;
        e->FireDelay = 100;
        EnemiesList.AddLast(e);
        e->radius = EnemyRadiusOfCell(e->EnemyType + e->Stage);
        return e;
    }
    std::shared_ptr<bullets> AddShot(float x, float y, float xspeed, float yspeed) {
        auto b = std::make_shared<bullets>();
        b->x = x;
        b->y = y;
        b->xspeed = xspeed;
        b->yspeed = yspeed;
        BulletsList.AddLast(b);
        return b;
    }
    std::shared_ptr<enemybullets> AddEnemyShot(float x, float y, float xspeed = 0, float yspeed = 0) {
        auto b = std::make_shared<enemybullets>();
        b->x = x;
        b->y = y;
        b->xspeed = xspeed;
        b->yspeed = yspeed;
        EnemyBulletsList.AddLast(b);
        return b;
    }
    int Heard(const std::string& key) const {
        return static_cast<int>(std::count(rec.sounds.begin(), rec.sounds.end(), key));
    }
    template <typename T>
    static std::shared_ptr<T> First(const TList<T>& list) {
        auto w = list.ObjectEnumerator();
        return w.HasNext() ? w.NextObject() : nullptr;
    }

    VirtualClock clock_{1000};
    TraceRecorder rec;
};
