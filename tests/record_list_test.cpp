// The record lists behind the objects and the particles: walks that remove
// and append as they go, nested walks, and a pool that stops growing.
#include "common/record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rec : Listed<Rec> {
  int id = 0;
};
using List = RecordList<Rec, 4>;

Rec* Add(List& list, int id) {
  Rec* r = list.New();
  r->id = id;
  list.Append(r);
  return r;
}

std::vector<int> Ids(List& list) {
  std::vector<int> ids;
  for (Rec& r : list.Each()) ids.push_back(r.id);
  return ids;
}

}  // namespace

TEST(RecordList, AWalkSeesRemovalsAndAppendsAsTheyHappen) {
  struct Case {
    const char* what;
    int at;      // the walk acts on reaching this record
    int remove;  // record to remove then (0 none)
    int append;  // record to append then (0 none)
    std::vector<int> walked, after;
  };
  const Case cases[] = {
      {"removing the record it stands on", 2, 2, 0, {1, 2, 3, 4}, {1, 3, 4}},
      {"removing a record ahead", 2, 3, 0, {1, 2, 4}, {1, 2, 4}},
      {"removing one behind", 3, 1, 0, {1, 2, 3, 4}, {2, 3, 4}},
      {"appending", 2, 0, 5, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      {"removing the last and appending", 4, 4, 5, {1, 2, 3, 4, 5}, {1, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    List list;
    std::vector<Rec*> recs;
    for (int id = 1; id <= 4; ++id) recs.push_back(Add(list, id));
    std::vector<int> walked;
    for (Rec& r : list.Each()) {
      walked.push_back(r.id);
      if (r.id != c.at) continue;
      if (c.remove) {
        EXPECT_TRUE(list.Remove(recs[c.remove - 1]));
      }
      if (c.append) Add(list, c.append);
    }
    EXPECT_EQ(walked, c.walked) << c.what;
    EXPECT_EQ(Ids(list), c.after) << c.what;
    EXPECT_EQ(list.Length(), static_cast<int>(c.after.size())) << c.what;
  }
}

TEST(RecordList, RemovingTwiceOrNeverAppendedDoesNothing) {
  List list;
  Rec* a = Add(list, 1);
  Rec* b = Add(list, 2);
  Rec* loose = list.New();
  for (Rec& r : list.Each()) {
    if (r.id != 1) continue;
    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b)) << "twice in one walk";
  }
  EXPECT_FALSE(list.Remove(b)) << "again after the walk";
  EXPECT_FALSE(list.Remove(loose));
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_EQ(Ids(list), std::vector<int>({1}));
  EXPECT_TRUE(list.Remove(a));
  EXPECT_EQ(list.Length(), 0);
}

TEST(RecordList, NestedWalksKeepRemovedRecordsReadableUntilTheOuterWalkEnds) {
  List list;
  for (int id = 1; id <= 3; ++id) Add(list, id);
  std::vector<int> outer;
  for (Rec& r : list.Each()) {
    outer.push_back(r.id);
    if (r.id == 1) {
      // An inner walk removes the record the outer one stands on and the next.
      for (Rec& inner : list.Each()) {
        if (inner.id <= 2) list.Remove(&inner);
      }
      EXPECT_EQ(r.id, 1) << "still readable";
      // Nothing removed is handed out again while a walk may still see it.
      EXPECT_EQ(list.New()->id, 0);
    }
  }
  EXPECT_EQ(outer, std::vector<int>({1, 3}));
  EXPECT_EQ(Ids(list), std::vector<int>({3}));
}

TEST(RecordList, ClearingEmptiesTheListAlsoDuringAWalk) {
  List list;
  for (int id = 1; id <= 3; ++id) Add(list, id);
  std::vector<int> walked;
  for (Rec& r : list.Each()) {
    walked.push_back(r.id);
    list.Clear();
  }
  EXPECT_EQ(walked, std::vector<int>({1}));
  EXPECT_EQ(list.Length(), 0);
  EXPECT_TRUE(Ids(list).empty());
  Add(list, 7);
  EXPECT_EQ(Ids(list), std::vector<int>({7}));
}

TEST(RecordList, ThePoolStopsGrowingOnceItHoldsTheBusiestMoment) {
  List list;
  // Churn: every round appends six records and removes them again in a walk.
  int capacity = 0;
  for (int round = 0; round < 50; ++round) {
    for (int id = 0; id < 6; ++id) Add(list, id);
    for (Rec& r : list.Each()) list.Remove(&r);
    if (round == 0) capacity = list.Capacity();
    ASSERT_EQ(list.Capacity(), capacity) << "round " << round;
    ASSERT_EQ(list.Length(), 0);
  }
  EXPECT_EQ(capacity, 8);  // two chunks of four
  // A new record never carries what an old one held.
  Rec* r = Add(list, 3);
  r->id = 9;
  list.Remove(r);
  EXPECT_EQ(list.New()->id, 0);
}

TEST(RecordList, ACopyIsAWholeSecondListAndCopyingBackRestoresTheFirst) {
  List list;
  for (int id = 1; id <= 6; ++id) Add(list, id);
  for (Rec& r : list.Each()) {
    if (r.id % 2 == 0) list.Remove(&r);
  }
  List saved = list;
  EXPECT_EQ(Ids(saved), std::vector<int>({1, 3, 5}));
  EXPECT_EQ(saved.Length(), 3);

  // The original goes on; the copy is untouched by it.
  for (Rec& r : list.Each()) r.id *= 10;
  Add(list, 7);
  EXPECT_EQ(Ids(saved), std::vector<int>({1, 3, 5}));

  // Copied back, it walks, frees and hands out records as it did then.
  int capacity = list.Capacity();
  list = saved;
  EXPECT_EQ(list.Capacity(), capacity) << "the pool is kept";
  EXPECT_EQ(Ids(list), std::vector<int>({1, 3, 5}));
  Rec* again = Add(list, 9);
  EXPECT_EQ(List::PlaceOf(again), List::PlaceOf(Add(saved, 9)));
  EXPECT_EQ(Ids(list), std::vector<int>({1, 3, 5, 9}));
}
