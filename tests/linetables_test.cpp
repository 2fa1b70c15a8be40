/*
 * Checks the built-in line drawings against a hand-written catalogue of their line counts, colours
 * and extents. Each catalogue row pairs a source table with the global array and counter it is
 * loaded into, and the tests push those rows through the real loader and inspect the result. A
 * loaded line is eight consecutive ints in a flat array. Many rows share one destination, so a
 * load overwrites the previous picture and the tests work on copies when they need to compare. The
 * fixture recreates the arrays before each test, so no test depends on what an earlier one loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/assets.h"
#include "line_tables.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "render/drawers.h"
#include "render/linetables.h"

#include "trace_recorder.h"

namespace {
// One colour and the number of lines in the table that carry it.
struct Named {
    uint32_t colour;
    int lines;
};

// Expected facts about one table, plus where it gets loaded. The array and count pointers refer to
// globals that several rows share, so after a load they describe only the table loaded last.
struct Catalogue {
    const char* name;
    const DataItem* table;
    std::vector<int>* array;
    int* count;
    int lines;
    int colours;  // distinct colours, the flicker colour included
    // Most used colours first, with their line counts. It may hold fewer entries than there are
    // colours: City1Data has 18 colours but names three.
    std::vector<Named> named;
    // Number of lines whose colour equals kFlickerColour; 0 when the table has none.
    int flicker;
    // Bounds over both end points of every line, in the table's own coordinates, before any
    // drawing offset.
    int xmin, xmax, ymin, ymax;
};

// Built on the first call and shared afterwards. Row positions matter: the letter test takes rows
// 1 (RevealTitleData) and 11 (ExtraShipTextData) by index, so a row inserted ahead of them shifts
// what it checks.
const std::vector<Catalogue>& Tables() {
    static const std::vector<Catalogue> tables = {
        {"TitleLinesData", TitleLinesData, &TitleLines, &TitleLineCount, 92, 1, {{0xFFFEFE00, 92}}, 0, -242, 230, -218, -154},
        {"RevealTitleData", RevealTitleData, &RevealLines, &VisibleLines, 92, 1, {{0xFFFEFE00, 92}}, 0, -504, 500, -42, 100},
        {"LogoData", LogoData, &LogoLines, &LogoLineCount, 49, 1, {{0xFFFEFE00, 49}}, 0, -94, 92, -32, 26},
        {"RingAData", RingAData, &RingALines, &RingALineCount, 22, 2, {{0xFF850053, 14}, {0xFF140EFF, 8}}, 0, -150, 152, -120, 138},
        {"RingBData", RingBData, &RingBLines, &RingBLineCount, 9, 2, {{0xFF21C21E, 5}, {0xFFC1C200, 4}}, 0, -142, 142, -94, 128},
        {"CoreData", CoreData, &CoreLines, &CoreLineCount, 6, 1, {{0xFFF80020, 6}}, 0, -60, 60, -94, 82},
        {"BlastData", BlastData, &BlastLines, &BlastLineCount, 24, 1, {{0xFFFFFFFF, 24}}, 0, -82, 80, -74, 72},
        {"IntroLogoData", IntroLogoData, &ShapeLines, &ShapeLineCount, 115, 11,
         {{0xFF0B078A, 31}, {0xFF100AC5, 16}, {0xFF140EFF, 14}}, 9, -80, 78, -164, 126},
        {"NarratorFaceData", NarratorFaceData, &ShapeLines, &ShapeLineCount, 156, 14,
         {{0xFFC1C218, 38}, {0xFF2A27FF, 27}, {0xFFBD0053, 17}}, 4, -380, 378, -328, 336},
        {"ScoringTitleData", ScoringTitleData, &ShapeLines, &ShapeLineCount, 151, 2,
         {{0xFF3188FF, 76}, {0xFFF85500, 75}}, 0, -456, 452, -304, -172},
        {"BigEnemyDemoTitleData", BigEnemyDemoTitleData, &ShapeLines, &ShapeLineCount, 169, 2,
         {{0xFFFEFE00, 91}, {0xFFF81F1B, 78}}, 0, -504, 494, -246, -114},
        {"ExtraShipTextData", ExtraShipTextData, &CityLines, &CityLineCount, 257, 2,
         {{0xFFF80020, 134}, {0xFF3188FF, 123}}, 0, -484, 484, -306, -26},
        {"InstructionsTitleData", InstructionsTitleData, &TitleShapeLines, &TitleShapeLineCount, 45, 1,
         {{0xFF8EFF17, 45}}, 0, -340, 316, -338, -296},
        {"OptionsTitleData", OptionsTitleData, &TitleShapeLines, &TitleShapeLineCount, 33, 1, {{0xFF8EFF17, 33}}, 0,
         -206, 176, -338, -296},
        {"RedefineKeysTitleData", RedefineKeysTitleData, &TitleShapeLines, &TitleShapeLineCount, 48, 1,
         {{0xFF8EFF17, 48}}, 0, -342, 352, -334, -292},
        {"ScoresTitleData", ScoresTitleData, &TitleShapeLines, &TitleShapeLineCount, 30, 1, {{0xFF5EFF19, 30}}, 0,
         -148, 178, -338, -296},
        {"NameEntryTitleData", NameEntryTitleData, &TitleShapeLines, &TitleShapeLineCount, 26, 1,
         {{0xFF8EFF17, 26}}, 0, -222, 220, -346, -302},
        {"GuardianFace1Data", GuardianFace1Data, &ShapeLines, &ShapeLineCount, 73, 10,
         {{0xFFBD0022, 35}, {0xFFFBC200, 8}, {0xFFFEFE00, 8}}, 4, -88, 88, -146, 142},
        {"GuardianFace2Data", GuardianFace2Data, &ShapeLines, &ShapeLineCount, 54, 14,
         {{0xFFF85500, 10}, {0xFF3EFF00, 6}, {0xFFFEFE0D, 5}}, 2, -94, 94, -192, 156},
        {"GuardianFace3Data", GuardianFace3Data, &ShapeLines, &ShapeLineCount, 50, 9,
         {{0xFFF81F1B, 14}, {0xFFFA8A00, 12}, {0xFF3EFF00, 6}}, 4, -82, 84, -128, 116},
        {"GuardianFace4Data", GuardianFace4Data, &ShapeLines, &ShapeLineCount, 72, 12,
         {{0xFFBD0089, 14}, {0xFFF80E00, 12}, {0xFFFA8717, 12}}, 3, -90, 94, -126, 116},
        {"GuardianFace5Data", GuardianFace5Data, &ShapeLines, &ShapeLineCount, 86, 12,
         {{0xFFFEFE00, 13}, {0xFFBE23C3, 12}, {0xFF852221, 12}}, 4, -94, 94, -144, 126},
        {"GuardianFace6Data", GuardianFace6Data, &ShapeLines, &ShapeLineCount, 54, 7,
         {{0xFF510054, 21}, {0xFF1126C5, 11}, {0xFF1654C5, 6}}, 6, -86, 80, -132, 126},
        {"GuardianFace7Data", GuardianFace7Data, &ShapeLines, &ShapeLineCount, 50, 7,
         {{0xFF2D8900, 15}, {0xFFBD211F, 12}, {0xFFF81F1B, 12}}, 4, -134, 132, -128, 130},
        {"GuardianFace8Data", GuardianFace8Data, &ShapeLines, &ShapeLineCount, 72, 8,
         {{0xFF510054, 26}, {0xFFFEFE0D, 20}, {0xFF1D89C4, 6}}, 4, -94, 94, -126, 116},
        {"GuardianFace9Data", GuardianFace9Data, &ShapeLines, &ShapeLineCount, 126, 10,
         {{0xFF898989, 43}, {0xFF535353, 31}, {0xFFFFFFFF, 24}}, 3, -108, 108, -128, 126},
        {"City1Data", City1Data, &CityLines, &CityLineCount, 205, 18,
         {{0xFF0D258A, 50}, {0xFF1627FF, 21}, {0xFF8626FF, 17}}, 0, -498, 510, -302, 258},
        {"City2Data", City2Data, &CityLines, &CityLineCount, 193, 22,
         {{0xFF1B8900, 24}, {0xFFF80020, 19}, {0xFF2A27FF, 19}}, 0, -500, 444, -272, 380},
        {"City3Data", City3Data, &CityLines, &CityLineCount, 271, 11,
         {{0xFF1654C5, 64}, {0xFFF823FF, 60}, {0xFF852221, 59}}, 0, -460, 472, -286, 280},
        {"City4Data", City4Data, &CityLines, &CityLineCount, 213, 17,
         {{0xFF52038A, 63}, {0xFF1D89C4, 33}, {0xFF140EFF, 30}}, 0, -456, 448, -266, 256},
        {"City5Data", City5Data, &CityLines, &CityLineCount, 215, 25,
         {{0xFF1A54FF, 30}, {0xFF8626FF, 28}, {0xFF0B078A, 26}}, 0, -412, 414, -250, 290},
        {"City6Data", City6Data, &CityLines, &CityLineCount, 195, 11,
         {{0xFF275354, 69}, {0xFFF80020, 33}, {0xFF510054, 32}}, 0, -384, 386, -302, 316},
        {"City7Data", City7Data, &CityLines, &CityLineCount, 230, 33,
         {{0xFF510054, 32}, {0xFF2A27FF, 23}, {0xFF540CFF, 17}}, 0, -422, 422, -180, 300},
        {"City8Data", City8Data, &CityLines, &CityLineCount, 206, 17,
         {{0xFF535353, 89}, {0xFF100AC5, 57}, {0xFFF81F1B, 21}}, 0, -326, 322, -338, 374},
        {"City9Data", City9Data, &CityLines, &CityLineCount, 334, 22,
         {{0xFF21C21E, 60}, {0xFFFFFFFF, 49}, {0xFF105300, 42}}, 0, -512, 510, -390, 342},
    };
    return tables;
}

// Reads one int of a line, field 0 being the colour. The cast to unsigned is needed because an
// opaque colour is negative as an int: 0xFFFEFE00 is stored as -66048 and would not compare
// cleanly with an unsigned literal.
uint32_t At(const std::vector<int>& a, int line, int field) {
    return static_cast<uint32_t>(a[static_cast<size_t>(8 * line + field)]);
}

// A copy of one table's lines as loaded: colour, x1, y1, x2, y2, r, g, b.
using Lines = std::vector<std::vector<int>>;
// Loads the table into its global array, then copies out as many eight-int groups as the loader
// counted. The copy stays valid when a later load reuses the same array.
Lines Load(const Catalogue& t) {
    LoadLineTable(t.table, *t.array, *t.count);
    Lines lines;
    for (int i = 0; i < *t.count; ++i) {
        auto first = t.array->begin() + 8 * i;
        lines.emplace_back(first, first + 8);
    }
    return lines;
}

class LineTables : public ::testing::Test {
protected:
    // Runs before each test. The start-up test expects an all-zero ShapeLines, which holds only if
    // creation starts the arrays afresh after other tests have filled them.
    void SetUp() override {
        LoadBuiltInImagesOnce();
        CreateLineTables();
    }
};
}  // namespace

TEST_F(LineTables, StartUpCreatesTheArraysAndLoadsSixTables) {
    // Sizes are in ints, not lines: 1000 ints hold 125 lines, 3072 hold 384 and 8192 hold 1024.
    const std::vector<std::pair<std::vector<int>*, size_t>> sizes = {
        {&TitleLines, 1000}, {&RevealLines, 1000}, {&ShapeLines, 3072}, {&TitleShapeLines, 3072},
        {&CityLines, 8192},  {&RingALines, 500},   {&RingBLines, 500},  {&CoreLines, 500},
        {&BlastLines, 500},  {&LogoLines, 500}};
    for (const auto& [array, size] : sizes) EXPECT_EQ(array->size(), size);
    EXPECT_EQ(TitleLineCount, 92);
    EXPECT_EQ(RingALineCount, 22);
    EXPECT_EQ(RingBLineCount, 9);
    EXPECT_EQ(CoreLineCount, 6);
    EXPECT_EQ(BlastLineCount, 24);
    EXPECT_EQ(LogoLineCount, 49);
    EXPECT_EQ(At(TitleLines, 0, 0), 0xFFFEFE00u);
    // Unloaded arrays and everything behind a loaded table stay zero.
    EXPECT_TRUE(std::all_of(ShapeLines.begin(), ShapeLines.end(), [](int v) { return v == 0; }));
    // The 92 title lines fill elements 0 to 735, so the remaining 264 must be zero.
    EXPECT_TRUE(std::all_of(TitleLines.begin() + 8 * 92, TitleLines.end(), [](int v) { return v == 0; }));
}

// Every table read through the load path matches its catalogue line.
TEST_F(LineTables, CatalogueHolds) {
    ASSERT_EQ(Tables().size(), 35u);
    for (const Catalogue& t : Tables()) {
        SCOPED_TRACE(t.name);
        const Lines lines = Load(t);
        // Fatal on a mismatch, because the checks below assume the catalogued number of lines.
        ASSERT_EQ(static_cast<int>(lines.size()), t.lines);
        EXPECT_LE(static_cast<size_t>(8 * t.lines), t.array->size());
        // The loader must stop exactly behind the last line: one leading item, then eight per
        // line. For CoreData with 6 lines that is item 49.
        EXPECT_EQ(DataPointer, t.table + 1 + 8 * t.lines);

        std::map<uint32_t, int> colours;
        // Start values lie far outside any catalogued coordinate, so the first line replaces all
        // four.
        int xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& l = lines[i];
            SCOPED_TRACE(i);
            const uint32_t c = static_cast<uint32_t>(l[0]);
            ++colours[c];
            EXPECT_EQ(c >> 24, 0xFFu);
            // Coordinates are all even. Comparing the remainder with 0 also works for negative
            // values, where an odd number gives -1.
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(l[static_cast<size_t>(k)] % 2, 0);
            // No line may have both ends on the same point.
            EXPECT_FALSE(l[1] == l[3] && l[2] == l[4]);
            xmin = std::min({xmin, l[1], l[3]});
            xmax = std::max({xmax, l[1], l[3]});
            ymin = std::min({ymin, l[2], l[4]});
            ymax = std::max({ymax, l[2], l[4]});
            // The last three fields normally repeat the colour's own bytes: 0xFF850053 gives 133,
            // 0, 83.
            std::vector<int> rgb = {static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
                                    static_cast<int>(c & 255)};
            // Two tables carry a fixed r, g, b that differs from their colour field; 0xFF8EFF17
            // would otherwise give 142, 255, 23.
            if (t.table == RedefineKeysTitleData) rgb = {62, 255, 0};
            if (t.table == NameEntryTitleData) rgb = {255, 255, 255};
            EXPECT_EQ(std::vector<int>(l.begin() + 5, l.end()), rgb);
        }
        EXPECT_EQ(xmin, t.xmin);
        EXPECT_EQ(xmax, t.xmax);
        EXPECT_EQ(ymin, t.ymin);
        EXPECT_EQ(ymax, t.ymax);
        // Must come before the lookups below: operator[] on the map inserts a missing colour with
        // count 0, which would raise the size for tables without flicker lines.
        EXPECT_EQ(static_cast<int>(colours.size()), t.colours);
        for (const Named& n : t.named) EXPECT_EQ(colours[n.colour], n.lines) << std::hex << n.colour;
        EXPECT_EQ(colours[static_cast<uint32_t>(kFlickerColour)], t.flicker);
        // The named colours are the most used ones, in order.
        if (t.colours > static_cast<int>(t.named.size())) {
            // A zero entry inserted by the flicker lookup sorts to the end and does not disturb
            // the leading counts. For City1Data the first three must be 50, 21 and 17.
            std::vector<int> counts;
            for (const auto& [c, n] : colours) counts.push_back(n);
            std::sort(counts.rbegin(), counts.rend());
            for (size_t k = 0; k < t.named.size(); ++k) EXPECT_EQ(counts[k], t.named[k].lines);
        }
    }
}

// The flicker lines sit where the pictures need them: at the top of the
// emblem and about the middle of the lower half of each guardian's face.
TEST_F(LineTables, FlickerLinesSitAtTheEmblemsTopAndTheFacesMouths) {
    for (const Catalogue& t : Tables()) {
        if (t.flicker == 0 || t.table == NarratorFaceData) continue;
        SCOPED_TRACE(t.name);
        for (const auto& l : Load(t)) {
            if (l[0] != kFlickerColour) continue;
            // Small y is the top of the picture. Taking the larger y puts the whole line in the
            // top quarter: for IntroLogoData, -164 + 290 / 4 gives a limit of -92.
            const int y = std::max(l[2], l[4]);
            if (t.table == IntroLogoData) {
                EXPECT_LT(y, t.ymin + (t.ymax - t.ymin) / 4);
            } else {
                // The smaller y must already be past the vertical middle, so both ends are in the
                // lower half. For GuardianFace1Data the middle is -2, and the line's centre must
                // lie within 44 of x = 0.
                EXPECT_GT(std::min(l[2], l[4]), (t.ymin + t.ymax) / 2);
                EXPECT_LT(std::abs(l[1] + l[3]) / 2, (t.xmax - t.xmin) / 4);
            }
        }
    }
}

// The reveal's six letters and the twelve letters of FOR EXTRA SHIP are
// contiguous runs in table order, laid out left to right, row by row.
TEST_F(LineTables, LetterRangesFollowTheLayout) {
    // A letter as a run of consecutive line indices.
    struct Range {
        int first, count;
    };
    const std::vector<Range> reveal = {{0, 10}, {10, 18}, {28, 19}, {47, 12}, {59, 12}, {71, 21}};
    const std::vector<Range> extra = {{0, 21},   {21, 16},  {37, 23},  {60, 26},  {86, 22},  {108, 15},
                                      {123, 23}, {146, 20}, {166, 23}, {189, 25}, {214, 25}, {239, 18}};
    // Walks the runs, requiring each to start where the previous one ended and its centre to lie
    // further right than the last. The letter at rowBreak starts a new row and skips that
    // comparison; passing the number of letters means there is no break.
    auto check = [](const Lines& lines, const std::vector<Range>& ranges, size_t rowBreak) {
        int next = 0;
        float lastX = -1e9f;
        for (size_t k = 0; k < ranges.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ranges[k].first, next);
            next += ranges[k].count;
            float sum = 0;
            for (int i = ranges[k].first; i < ranges[k].first + ranges[k].count; ++i) {
                // Adds the line's midpoint, so the centre is the mean over the letter's lines and
                // not the middle of its bounding box.
                sum += static_cast<float>(lines[static_cast<size_t>(i)][1] + lines[static_cast<size_t>(i)][3]) / 2;
            }
            const float centre = sum / static_cast<float>(ranges[k].count);
            if (k != rowBreak) {
                EXPECT_GT(centre, lastX);
            }
            lastX = centre;
        }
        // Together with the start checks, this proves the runs cover the whole table without gap
        // or overlap.
        EXPECT_EQ(next, static_cast<int>(lines.size()));
    };
    check(Load(Tables()[1]), reveal, reveal.size());
    const Lines extraLines = Load(Tables()[11]);
    check(extraLines, extra, 8);
    // Drawn about y 386, FOR EXTRA (lines 0 to 165) spans y 80 to 214 and
    // SHIP (166 to 256) y 230 to 360.
    int top[2] = {1 << 30, 1 << 30}, bottom[2] = {-(1 << 30), -(1 << 30)};
    for (size_t i = 0; i < extraLines.size(); ++i) {
        const auto& l = extraLines[i];
        // 166 is the first line of the ninth letter, the same place as the row break 8 passed
        // above.
        const int row = i < 166 ? 0 : 1;
        top[row] = std::min({top[row], l[2], l[4]});
        bottom[row] = std::max({bottom[row], l[2], l[4]});
    }
    // In table coordinates the rows span -306 to -172 and -156 to -26, the outer values matching
    // the catalogue's ymin and ymax.
    EXPECT_EQ(top[0] + 386, 80);
    EXPECT_EQ(bottom[0] + 386, 214);
    EXPECT_EQ(top[1] + 386, 230);
    EXPECT_EQ(bottom[1] + 386, 360);
    // FOR and EXTRA read as two words: the gap between them is at least as
    // wide as any letter of the row, the gaps inside a word under half that.
    std::vector<std::pair<int, int>> xs;
    // Horizontal extent of the eight letters in the upper row: 0 to 2 are FOR, 3 to 7 EXTRA.
    for (size_t k = 0; k < 8; ++k) {
        int left = 1 << 30, right = -(1 << 30);
        for (int i = extra[k].first; i < extra[k].first + extra[k].count; ++i) {
            const auto& l = extraLines[static_cast<size_t>(i)];
            left = std::min({left, l[1], l[3]});
            right = std::max({right, l[1], l[3]});
        }
        xs.emplace_back(left, right);
    }
    int widest = 0;
    for (const auto& [left, right] : xs) widest = std::max(widest, right - left);
    for (size_t k = 1; k < 8; ++k) {
        const int gap = xs[k].first - xs[k - 1].second;
        // Letter 3 is the E of EXTRA, so this gap is the one between the words.
        if (k == 3) {
            EXPECT_GE(gap, widest) << "between FOR and EXTRA";
        } else {
            // Doubling the gap avoids rounding in an integer half: with a widest letter of 100, a
            // gap of 49 passes and 50 fails.
            EXPECT_LT(2 * gap, widest) << "before letter " << k;
        }
    }
}

// Loading replaces only the front of the array; the rest keeps what was there.
TEST_F(LineTables, LoadLeavesTheTailAndRepeatsExactly) {
    // The longer table goes first so that real data lies behind the shorter one: 334 lines fill
    // 2672 ints, the next load overwrites 2056, and 616 old ones must survive.
    LoadLineTable(City9Data, CityLines, CityLineCount);
    const std::vector<int> city = CityLines;
    LoadLineTable(ExtraShipTextData, CityLines, CityLineCount);
    EXPECT_EQ(CityLineCount, 257);
    EXPECT_TRUE(std::equal(CityLines.begin() + 8 * 257, CityLines.end(), city.begin() + 8 * 257));
    EXPECT_NE(CityLines[8 * 256 + 1], 0);

    // Drawing must follow the counter, not the array contents: the leftover City9Data lines are
    // still there, yet only 257 lines may be recorded.
    TraceRecorder rec;
    SetTracer(&rec);
    CityScale = 1;
    CityRot = 0;
    CityWidth = 20;
    DrawCity();
    // The recorder is a local, so it is detached before it goes out of scope.
    SetTracer(nullptr);
    EXPECT_EQ(rec.lines.size(), 257u);

    // A non-zero marker distinguishes elements left alone from elements cleared by the load.
    std::fill(ShapeLines.begin(), ShapeLines.end(), 7);
    LoadLineTable(GuardianFace3Data, ShapeLines, ShapeLineCount);
    const std::vector<int> once = ShapeLines;
    // The first load left DataPointer at the end of the table, so an identical result shows that
    // each load starts again from the table it is given.
    LoadLineTable(GuardianFace3Data, ShapeLines, ShapeLineCount);
    EXPECT_EQ(ShapeLines, once);
    EXPECT_EQ(ShapeLineCount, 50);
    EXPECT_TRUE(std::all_of(ShapeLines.begin() + 8 * 50, ShapeLines.end(), [](int v) { return v == 7; }));

    // Cleared first so that the 92 can only come from this load.
    VisibleLines = 0;
    LoadLineTable(RevealTitleData, RevealLines, VisibleLines);
    EXPECT_EQ(VisibleLines, 92);
}
