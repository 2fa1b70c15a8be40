// The recorded demo flight: its compiled-in table, its loading, the demo
// shots and the replay behind the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/entities.h"
#include "core/globals.h"
#include "frontend/demo.h"
#include "platform/trace.h"

#include "frontend_run.h"
#include "trace_recorder.h"

namespace {
// One step of the flight, with its five numbers in the order in which the table stores them.
struct Record {
    double x, y, facing, fire, image;
};

std::vector<Record> FlightRecords() {
    std::vector<Record> records;
    // The read position is global and moves on with each read, so it is set back to the start of
    // the table here. Callers can therefore ask for the records repeatedly, or after
    // LoadGhostMovement, and still begin at record 0.
    DataPointer = GhostMovementData;
    for (int i = 0; i < 1999; ++i) {
        Record r{};
        r.x = ReadDataDouble();
        r.y = ReadDataDouble();
        r.facing = ReadDataDouble();
        r.fire = ReadDataDouble();
        r.image = ReadDataDouble();
        records.push_back(r);
    }
    return records;
}
}  // namespace

TEST(DemoFlight, TableHoldsTheOpeningRecordsAndStaysInTheField) {
    const std::vector<Record> r = FlightRecords();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(r[i].x, 512) << i;
        EXPECT_EQ(r[i].y, 640) << i;
        // One sum is enough because the loop below requires all three values to be zero or more,
        // so none can cancel another.
        EXPECT_EQ(r[i].facing + r[i].fire + r[i].image, 0) << i;
    }
    // The steps grow from 0.4 to 0.72 to 1.04 as the ship gathers speed. The table holds doubles,
    // so they are narrowed to float before the exact comparison.
    const float climb[3] = {639.6f, 638.88f, 637.84f};  // thrusting straight up
    for (int i = 7; i <= 9; ++i) {
        EXPECT_EQ(r[i].x, 512);
        EXPECT_EQ(static_cast<float>(r[i].y), climb[i - 7]) << i;
        EXPECT_EQ(r[i].facing, 0);
        EXPECT_EQ(r[i].image, 1);
    }
    EXPECT_EQ(r[1998].x + r[1998].y + r[1998].facing + r[1998].fire + r[1998].image, 0);

    std::vector<int> fired;
    // The loop stops before record 1998, whose zeros would fail the field limits.
    for (int i = 0; i < 1998; ++i) {
        EXPECT_TRUE(r[i].x >= 10.1 && r[i].x <= 1010.3) << i;
        EXPECT_TRUE(r[i].y >= 126.4 && r[i].y <= 727.3) << i;
        EXPECT_TRUE(r[i].facing >= 0 && r[i].facing <= 359.5) << i;
        EXPECT_TRUE(r[i].fire == 0 || r[i].fire == 1) << i;
        EXPECT_TRUE(r[i].image == 0 || r[i].image == 1) << i;
        if (i > 0) {
            // The bound on the distance between neighbours catches a shifted or damaged record
            // that still lies inside the field.
            EXPECT_LE(std::hypot(r[i].x - r[i - 1].x, r[i].y - r[i - 1].y), 13.7) << i;
        }
        // The exact firing list covers just the first 753 records; later ones are only checked to
        // hold 0 or 1.
        if (i < 753 && r[i].fire == 1) fired.push_back(i);
    }
    EXPECT_EQ(fired, (std::vector<int>{380, 387, 394, 400, 621, 629}));
}

TEST(DemoFlight, LoadingCopiesUpToTheXOfRecord1996) {
    const std::vector<float> saved = GhostMovement;
    // The filler -7 shows which slots loading leaves alone. With five floats to a record, the x of
    // record 1996 is at 1996 * 5 = 9980, so 9981 values are written. The vector is global, hence
    // the copy that is put back at the end.
    GhostMovement.assign(10000, -7);
    LoadGhostMovement();
    const std::vector<Record> r = FlightRecords();
    EXPECT_EQ(GhostMovement[0], 512);
    EXPECT_EQ(GhostMovement[1995 * 5 + 1], static_cast<float>(r[1995].y));
    EXPECT_EQ(GhostMovement[9980], static_cast<float>(r[1996].x));
    EXPECT_EQ(GhostMovement[9981], -7);  // the y of record 1996 and on are not read
    GhostMovement = saved;
}

class DemoBulletsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltInImagesOnce();
        BulletsList.Clear();
        SetTracer(&rec);
    }
    void TearDown() override {
        SetTracer(nullptr);
        BulletsList.Clear();
    }
    std::shared_ptr<bullets> Add(float x, float y, float xs, float ys) {
        auto b = std::make_shared<bullets>();
        b->x = x;
        b->y = y;
        b->xspeed = xs;
        b->yspeed = ys;
        // New shots go to the end, so list order is age order and the oldest shot is at the front.
        BulletsList.AddLast(b);
        return b;
    }
    std::vector<float> Xs() {
        std::vector<float> xs;
        BulletsList.ForEach([&](const std::shared_ptr<bullets>& b) { xs.push_back(b->x); });
        return xs;
    }
    TraceRecorder rec;
};

TEST_F(DemoBulletsTest, ShotsLeaveAtTheFieldsEdgesAfterBeingDrawnOnce) {
    struct Case {
        float x, y, xs, ys;
        bool stays;
    };
    const Case cases[] = {
        {500, 400, 14, 0, true},     // inside
        {990, 400, 14, 0, false},    // past x 1001
        {30, 400, -14, 0, false},    // past x 20
        {500, 150, 0, -14, false},   // past y 140
        {500, 710, 0, 14, false},    // past y 720
        {25, 145, -14, -14, false},  // out of a corner on both axes
        {20, 140, 0, 0, true},       // on the edge itself
    };
    for (const Case& c : cases) {
        BulletsList.Clear();
        rec.images.clear();
        Add(c.x, c.y, c.xs, c.ys);
        // Each shot is judged after its move: 990 + 14 = 1004 is past 1001, and 30 - 14 = 16 is
        // short of 20. The corner shot breaks both limits at once and must still be drawn once and
        // removed cleanly.
        UpdateDemoBullets();
        EXPECT_EQ(BulletsList.Count(), c.stays ? 1 : 0) << c.x << ", " << c.y;
        ASSERT_EQ(rec.images.size(), 1u);
        EXPECT_EQ(rec.images[0], (DrawnImage{"ImgShot1", 0, c.x + c.xs, c.y + c.ys}));
    }
}

TEST_F(DemoBulletsTest, OnlyTheFourNewestRemain) {
    for (int i = 0; i < 5; ++i) Add(100.0f + 10 * i, 400, 1, 0);
    UpdateDemoBullets();
    // The oldest shot, moved from 100 to 101, is the one trimmed.
    EXPECT_EQ(Xs(), (std::vector<float>{111, 121, 131, 141}));
    // A shot that leaves counts before the trim.
    Add(995, 400, 10, 0);
    // The new shot reaches 1005 and leaves, bringing five down to four. Trimming first would also
    // drop the one at 112 and leave three.
    UpdateDemoBullets();
    EXPECT_EQ(Xs(), (std::vector<float>{112, 122, 132, 142}));
}

TEST(DemoReplay, ShipRestsSevenFramesClimbsAndFiresFirstInMenuFrame381) {
    const ProgramRun run = RunProgramScript(kToTheMenu, "replay", kFirstMenuFrame + 400);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    const std::vector<size_t> menu = MenuFrames(run);
    ASSERT_GE(menu.size(), 400u);
    // Menu frames are counted from 1 but stored from 0, hence k - 1. Menu frame k shows record k -
    // 1, so the seven resting records 0 to 6 fill frames 1 to 7 and the climb's first record, 7,
    // appears in frame 8.
    auto state = [&](int k, const char* key) { return StateNumber(run.frames[menu[static_cast<size_t>(k - 1)]], key); };
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(state(k, "PlayerX"), 512) << k;
        EXPECT_EQ(state(k, "PlayerY"), 640) << k;
        EXPECT_EQ(state(k, "PlayerFacing"), 0) << k;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(state(8, "PlayerY")), 639.6f);
    for (int k = 1; k <= 380; ++k) ASSERT_EQ(state(k, "BulletsList"), 0) << "menu frame " << k;
    EXPECT_EQ(state(381, "BulletsList"), 1);
    // The index counts single floats and already points past the record just shown: record 380,
    // the first that fires, begins at 1900, and 1905 is the start of the next.
    EXPECT_EQ(state(381, "DemoIndex"), 381 * 5);
    for (size_t i : menu) EXPECT_EQ(Played(run.frames[i], "playershootsnd"), 0);  // the demo fires silently
}
