#include <gtest/gtest.h>

#include "core/entities.h"

namespace {
struct Item {
    int id = 0;
};

std::vector<std::shared_ptr<Item>> Fill(TList<Item>& list, int n) {
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < n; ++i) {
        items.push_back(std::make_shared<Item>(Item{i}));
        list.AddLast(items.back());
    }
    return items;
}

std::vector<int> Ids(const TList<Item>& list) {
    std::vector<int> ids;
    list.ForEach([&](const std::shared_ptr<Item>& it) { ids.push_back(it->id); });
    return ids;
}
}  // namespace

TEST(ObjectList, KeepsOrderAndRemovesByIdentity) {
    TList<Item> list;
    auto items = Fill(list, 3);
    auto lookalike = std::make_shared<Item>(Item{1});
    EXPECT_EQ(list.Remove(lookalike), 0);
    EXPECT_EQ(list.Remove(items[1]), 1);
    EXPECT_EQ(list.Remove(items[1]), 0);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2}));
}

// Rule 1: removing the record being processed is safe.
TEST(ObjectList, RemovingCurrentVisitsEveryRecordOnce) {
    TList<Item> list;
    Fill(list, 5);
    std::vector<int> seen;
    list.ForEach([&](const std::shared_ptr<Item>& it) {
        seen.push_back(it->id);
        list.Remove(it);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(list.IsEmpty());
}

// Rule 2: a record removed before the walk reaches it is not processed.
TEST(ObjectList, RemovingALaterRecordSkipsIt) {
    TList<Item> list;
    auto items = Fill(list, 5);
    std::vector<int> seen;
    list.ForEach([&](const std::shared_ptr<Item>& it) {
        seen.push_back(it->id);
        if (it->id == 1) {
            list.Remove(items[2]);
            list.Remove(items[3]);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 4}));
}

// Rule 3: clearing during a walk ends it.
TEST(ObjectList, ClearingEndsTheWalk) {
    TList<Item> list;
    Fill(list, 4);
    std::vector<int> seen;
    list.ForEach([&](const std::shared_ptr<Item>& it) {
        seen.push_back(it->id);
        list.Clear();
    });
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_TRUE(list.IsEmpty());
}

// Rule 4: an appended record is walked unless the walk was at the last record,
// or every link ahead of the walk was unlinked before the append.
TEST(ObjectList, AppendDuringWalk) {
    struct Case {
        int appendAt;       // id being processed when the record is appended
        bool removeRest;    // unlink everything after it first
        bool expectVisited;
    };
    for (const Case& c : {Case{0, false, true}, Case{2, false, false}, Case{0, true, false}}) {
        TList<Item> list;
        auto items = Fill(list, 3);
        bool visited = false, appended = false;
        list.ForEach([&](const std::shared_ptr<Item>& it) {
            if (it->id == 99) visited = true;
            if (it->id == c.appendAt && !appended) {
                appended = true;
                if (c.removeRest)
                    for (int k = c.appendAt + 1; k < 3; ++k) list.Remove(items[static_cast<size_t>(k)]);
                list.AddLast(std::make_shared<Item>(Item{99}));
            }
        });
        EXPECT_EQ(visited, c.expectVisited) << "append at " << c.appendAt << " removeRest " << c.removeRest;
    }
}

// Rule 5: no record is handed out twice, even when removed and added again.
TEST(ObjectList, NoRecordTwiceInOneWalk) {
    TList<Item> list;
    auto items = Fill(list, 3);
    std::vector<int> seen;
    list.ForEach([&](const std::shared_ptr<Item>& it) {
        seen.push_back(it->id);
        if (it->id == 0) {
            list.Remove(items[1]);
            list.AddLast(items[1]);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 1}));
}

TEST(ObjectList, NewEnemyHasZeroStageAndRadius) {
    enemies e;
    EXPECT_EQ(e.Stage, 0);
    EXPECT_EQ(e.radius, 0);
}

TEST(ObjectList, ClearGameListsLeavesStarsAlone) {
    StarsList.AddLast(std::make_shared<stars>());
    EnemiesList.AddLast(std::make_shared<enemies>());
    LettersList.AddLast(std::make_shared<letters>());
    ClearGameLists();
    EXPECT_TRUE(EnemiesList.IsEmpty());
    EXPECT_EQ(StarsList.Count(), 1);
    EXPECT_EQ(LettersList.Count(), 1);
    StarsList.Clear();
    LettersList.Clear();
}
