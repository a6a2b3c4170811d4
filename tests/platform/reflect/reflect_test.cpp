/*
 * Checks that C++ objects can be read and written by text paths such as "Hero.m_Slots[2].nID".
 * Sample structs describe their fields in static tables, a ScopedRoot gives a live object a name,
 * and Get and Set walk from that name through fields, indexes and pointers to the value, passing
 * it as Json. Set changes the object itself, so the tests look at the struct's members after each
 * write. The dump functions use the same tables without a root name. Root names are looked up
 * globally, so each test holds its registration only as long as it needs it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/reflect/access.h"

namespace gw::reflect_test {

// The gap between 0 and 7 matters: enums travel as their number, so writing 7 must give Angry,
// which a position in the list would not.
enum class Mood : int32_t { Calm = 0, Angry = 7 };

// The nested record, used in fixed arrays and behind a shared pointer, so paths have something to
// step into.
struct Slot {
  int32_t nID = 0;
  bool bNew = false;
};

// Holds a sample of each kind of value the paths must handle: numbers, text, optional, enum, date,
// fixed and growing arrays, nested arrays and a pointer. The default values are part of the tests:
// GetReadsEveryKindByPath expects level 1, speed 0.1 and the name "Mara" without setting them.
struct Hero {
  int32_t m_nLevel = 1;
  int64_t m_nBig = 0;
  float m_fSpeed = 0.1f;
  std::string m_strName = "Mara";
  std::optional<std::string> m_strTag;
  Mood m_eMood = Mood::Calm;
  DateTime m_tBorn;
  std::array<Slot, 3> m_Slots{};
  std::vector<int32_t> m_Scores{1, 2};
  std::array<std::array<int32_t, 2>, 2> m_Grid{};
  std::shared_ptr<Slot> m_Pet;
  int32_t m_nSecret = 9;
};

// The pointer parameter has no name and is never read; its type alone selects the overload for
// Slot. The table is a function-local static, built on the first call and shared by later ones, so
// the returned reference stays valid.
const reflect::TypeInfo& ReflectType(const Slot*) {
  static const reflect::TypeInfo t =
      reflect::RecordBuilder<Slot>("Slot").Field("nID", &Slot::nID).Field("bNew", &Slot::bNew).Build();
  return t;
}

// Two entries cannot be written: m_nSecret because of the trailing true, and m_nDouble because it
// has only a getter, which computes twice the level on each read. The names are plain strings, so
// renaming a member does not change its path.
const reflect::TypeInfo& ReflectType(const Hero*) {
  static const reflect::TypeInfo t = reflect::RecordBuilder<Hero>("Hero")
                                         .Field("m_nLevel", &Hero::m_nLevel)
                                         .Field("m_nBig", &Hero::m_nBig)
                                         .Field("m_fSpeed", &Hero::m_fSpeed)
                                         .Field("m_strName", &Hero::m_strName)
                                         .Field("m_strTag", &Hero::m_strTag)
                                         .Field("m_eMood", &Hero::m_eMood)
                                         .Field("m_tBorn", &Hero::m_tBorn)
                                         .Field("m_Slots", &Hero::m_Slots)
                                         .Field("m_Scores", &Hero::m_Scores)
                                         .Field("m_Grid", &Hero::m_Grid)
                                         .Field("m_Pet", &Hero::m_Pet)
                                         .Field("m_nSecret", &Hero::m_nSecret, true)
                                         .Property("m_nDouble", [](const Hero& h) { return reflect::Json(h.m_nLevel * 2); })
                                         .Build();
  return t;
}

// A controller that keeps part of its state in parts it owns; its table lists the parts'
// fields as its own.
struct Clock {
  float m_fTime = 0.0f;
  int32_t m_nTicks = 0;
};
struct Arsenal {
  std::array<Slot, 2> m_Guns{};
  int32_t m_nSerial = 4;
};
// Only m_nOwn is a direct value here; the rest of the state lies one level down, in m_Clock and
// m_Arsenal.
struct Keeper {
  int32_t m_nOwn = 1;
  Clock m_Clock;
  Arsenal m_Arsenal;
};

// Fields of a part take two member pointers, first owner to part, then part to field, so
// "Keeper.m_fTime" reaches m_Clock.m_fTime without naming m_Clock. The entries mix the parts in an
// order unlike the declarations, which lets the dump test tell table order from memory order.
const reflect::TypeInfo& ReflectType(const Keeper*) {
  static const reflect::TypeInfo t = reflect::RecordBuilder<Keeper>("Keeper")
                                         .Field("m_fTime", &Keeper::m_Clock, &Clock::m_fTime)
                                         .Field("m_nOwn", &Keeper::m_nOwn)
                                         .Field("m_Guns", &Keeper::m_Arsenal, &Arsenal::m_Guns)
                                         .Field("m_nTicks", &Keeper::m_Clock, &Clock::m_nTicks)
                                         .Field("m_nSerial", &Keeper::m_Arsenal, &Arsenal::m_nSerial, true)
                                         .Build();
  return t;
}

// Writes through the flat paths and then checks the real members, including neighbours that must
// stay as they were.
TEST(ReflectParts, FieldsOfOwnedPartsReadAndWriteUnderTheOwnersPaths) {
  Keeper k;
  reflect::ScopedRoot root("Keeper", &k);
  ASSERT_TRUE(reflect::Set("Keeper.m_fTime", 2.5).ok);
  ASSERT_TRUE(reflect::Set("Keeper.m_nTicks", 7).ok);
  ASSERT_TRUE(reflect::Set("Keeper.m_Guns[1].nID", 1951).ok);
  // Each write lands in its own part's member, next to the owner's own field.
  EXPECT_EQ(k.m_Clock.m_fTime, 2.5f);
  EXPECT_EQ(k.m_Clock.m_nTicks, 7);
  EXPECT_EQ(k.m_Arsenal.m_Guns[1].nID, 1951);
  EXPECT_EQ(k.m_Arsenal.m_Guns[0].nID, 0);
  EXPECT_EQ(k.m_nOwn, 1);
  // Reading a whole element gives an object with all of its fields, not just the one that was
  // written.
  EXPECT_EQ(reflect::Get("Keeper.m_Guns[1]").value, (reflect::Json{{"nID", 1951}, {"bNew", false}}));
  // The read-only mark also holds for a field inside a part: the write is refused and the serial
  // stays 4, yet the dump below still shows it.
  EXPECT_FALSE(reflect::Set("Keeper.m_nSerial", 5).ok);
  EXPECT_EQ(k.m_Arsenal.m_nSerial, 4);
  // The dump is flat, in the table's order.
  EXPECT_EQ(reflect::ToOrderedJson(reflect::MakeRef(k)).dump(),
            R"({"m_fTime":2.5,"m_nOwn":1,"m_Guns":[{"nID":0,"bNew":false},{"nID":1951,"bNew":false}],)"
            R"("m_nTicks":7,"m_nSerial":4})");
}

// Registers one Hero under the name "Hero" for each test. root_ is declared after hero_, so it is
// made later and destroyed earlier; the other order would leave the name pointing at a destroyed
// object for a moment.
class ReflectPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // Non-default values at non-zero indexes, so a path that ignored its index would read 0 and
    // fail.
    hero_.m_Slots[2].nID = 1951;
    hero_.m_Grid[1][0] = 5;
  }
  Hero hero_;
  reflect::ScopedRoot root_{"Hero", &hero_};
};

// Reads one path for each kind of value. An empty optional and a null pointer both read as a Json
// null, which is a successful read and not an error.
TEST_F(ReflectPaths, GetReadsEveryKindByPath) {
  const struct {
    const char* path;
    reflect::Json expected;
  } cases[] = {
      {"Hero.m_nLevel", 1},
      {"Hero.m_fSpeed", 0.1},  // shortest form of the float, not 0.10000000149
      {"Hero.m_strName", "Mara"},
      {"Hero.m_strTag", nullptr},
      {"Hero.m_eMood", 0},
      {"Hero.m_Slots[2].nID", 1951},
      {"Hero.m_Slots[2]", {{"nID", 1951}, {"bNew", false}}},
      {"Hero.m_Scores", {1, 2}},
      {"Hero.m_Grid[1][0]", 5},
      {"Hero.m_Pet", nullptr},
      {"Hero.m_nDouble", 2},
      {"Hero.m_tBorn.", nullptr},  // placeholder replaced below
  };
  for (const auto& c : cases) {
    if (std::string(c.path) == "Hero.m_tBorn.") continue;
    const auto r = reflect::Get(c.path);
    ASSERT_TRUE(r.ok) << c.path << ": " << r.error;
    EXPECT_EQ(r.value, c.expected) << c.path;
  }
  // A date reads as an object with three entries. The default date has 0 ticks, which is midnight
  // on the first day of year 1.
  const auto born = reflect::Get("Hero.m_tBorn");
  ASSERT_TRUE(born.ok);
  EXPECT_EQ(born.value["iso"], "0001-01-01T00:00:00");
  EXPECT_EQ(born.value["ticks"], 0);
  EXPECT_EQ(born.value["kind"], 0);
}

// Writes by path and checks the members directly, so a fault in Get cannot hide one in Set.
TEST_F(ReflectPaths, SetWritesAndReadsBack) {
  ASSERT_TRUE(reflect::Set("Hero.m_nLevel", 12).ok);
  ASSERT_TRUE(reflect::Set("Hero.m_Slots[0].bNew", true).ok);
  ASSERT_TRUE(reflect::Set("Hero.m_eMood", 7).ok);
  ASSERT_TRUE(reflect::Set("Hero.m_strTag", "boss").ok);
  ASSERT_TRUE(reflect::Set("Hero.m_Scores", {4, 5, 6}).ok);
  ASSERT_TRUE(reflect::Set("Hero.m_tBorn", "2026-12-24T08:00:00").ok);
  // 5000000000 does not fit in 32 bits, so the value must stay 64 bits wide all the way to the
  // member.
  ASSERT_TRUE(reflect::Set("Hero.m_nBig", int64_t{5000000000}).ok);
  EXPECT_EQ(hero_.m_nLevel, 12);
  EXPECT_TRUE(hero_.m_Slots[0].bNew);
  EXPECT_EQ(hero_.m_eMood, Mood::Angry);
  EXPECT_EQ(hero_.m_strTag, "boss");
  EXPECT_EQ(hero_.m_Scores, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(hero_.m_tBorn.Year(), 2026);
  EXPECT_EQ(hero_.m_tBorn.Hour(), 8);
  EXPECT_EQ(hero_.m_nBig, 5000000000);
  // A date can be written as ISO text, as above, or as an object giving ticks and kind directly.
  ASSERT_TRUE(reflect::Set("Hero.m_tBorn", {{"ticks", 10}, {"kind", 2}}).ok);
  EXPECT_EQ(hero_.m_tBorn.Ticks, 10);
  EXPECT_EQ(hero_.m_tBorn.Kind, 2);

  // A path can go through a pointer only when it points at something, so the pet is made first;
  // the write then lands in the shared object.
  hero_.m_Pet = std::make_shared<Slot>();
  ASSERT_TRUE(reflect::Set("Hero.m_Pet.nID", 3).ok);
  EXPECT_EQ(hero_.m_Pet->nID, 3);
}

// Each case must fail with a message that contains errorPart, which tells a mistyped name from a
// bad index or a wrong type. Conversions are strict: 1 is not accepted for a bool, 1.5 not for an
// integer, and 3000000000 is refused because an int32_t ends at 2147483647.
TEST_F(ReflectPaths, BadPathsAndTypesAreClearErrors) {
  const Hero before = hero_;
  const struct {
    const char* path;
    reflect::Json value;  // null: a get
    const char* errorPart;
  } cases[] = {
      {"Nobody.m_nLevel", nullptr, "unknown root 'Nobody'"},
      {"Hero.m_nLevle", nullptr, "has no field 'm_nLevle'"},
      {"Hero.m_Slots[3].nID", nullptr, "index 3 is out of range for 'Hero.m_Slots' (size 3)"},
      {"Hero.m_nLevel[0]", nullptr, "is not an array"},
      {"Hero.m_Slots[x]", nullptr, "bad index"},
      {"Hero.m_Slots[1", nullptr, "missing ']'"},
      {"Hero..m_nLevel", nullptr, "empty field name"},
      {"Hero.m_Pet.nID", nullptr, "'Hero.m_Pet' is null"},
      {"Hero.m_nLevel", "ten", "expected a whole number, got a string"},
      {"Hero.m_nLevel", 1.5, "expected a whole number"},
      {"Hero.m_nLevel", int64_t{3000000000}, "out of range"},
      {"Hero.m_Slots[0].bNew", 1, "expected true or false"},
      {"Hero.m_strName", 5, "expected a string"},
      {"Hero.m_tBorn", "yesterday", "ISO date-time"},
      {"Hero.m_Slots", {1, 2}, "holds exactly 3 entries"},
      {"Hero.m_Slots[0]", {{"nId", 1}}, "has no field 'nId'"},
      {"Hero.m_nSecret", 1, "read-only"},
      {"Hero.m_nDouble", 1, "read-only"},
  };
  for (const auto& c : cases) {
    // A null value selects Get, so this table cannot describe writing a null.
    const auto r = c.value.is_null() ? reflect::Get(c.path) : reflect::Set(c.path, c.value);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.path << " gave: " << r.error;
  }
  // A refused write must leave the old value in place.
  EXPECT_EQ(hero_.m_nLevel, before.m_nLevel);
  EXPECT_EQ(hero_.m_strName, before.m_strName);
  EXPECT_EQ(hero_.m_Slots[0].bNew, before.m_Slots[0].bNew);
}

// Two objects take the same name in turn, with overlapping lifetimes, and the later one must win
// until it goes.
TEST(ReflectRoots, ScopedRootLeavesALaterRegistrationAlone) {
  Hero first, second;
  second.m_nLevel = 2;
  {
    reflect::ScopedRoot a("Scene", &first);
    reflect::ScopedRoot b("Scene", &second);  // the next scene's controller takes the name
    EXPECT_EQ(reflect::Get("Scene.m_nLevel").value, 2);
    // Assigning an empty ScopedRoot ends the registration held by a. It must see that the name now
    // belongs to second and leave it there, or this Get would fail.
    a = reflect::ScopedRoot();  // the old scene goes away after the new one registered
    EXPECT_EQ(reflect::Get("Scene.m_nLevel").value, 2);
  }
  // Once b is gone the name is unknown again; it does not fall back to first.
  EXPECT_FALSE(reflect::Get("Scene.m_nLevel").ok);
}

// Dumps a changed Hero, loads the dump into a fresh one and compares the two dumps as text, which
// covers every field in the table at once.
TEST(ReflectDump, ToJsonAndFromJsonRoundTrip) {
  Hero h;
  h.m_nLevel = 30;
  h.m_fSpeed = 2.75f;
  h.m_strTag = "x";
  // A leap day with a UTC kind, so both an unusual date and a kind other than the default must
  // survive the trip.
  h.m_tBorn = *DateTime::FromCivil(2020, 2, 29, 23, 59, 58, DateTimeKind::Utc);
  h.m_Grid[0][1] = -4;
  const reflect::Json dump = reflect::ToJson(reflect::MakeRef(h));
  Hero back;
  // Differs from the 9 in the dump, so a write to the read-only field would show.
  back.m_nSecret = 1;
  // FromJson answers with an error text, and empty means success. Read-only entries in the dump
  // are passed over here, unlike Set, which reports them as errors.
  ASSERT_EQ(reflect::FromJson(reflect::MakeRef(back), dump), "");
  EXPECT_EQ(back.m_nSecret, 1);  // read-only fields are shown but not written back
  // Copied by hand because FromJson left it at 1; otherwise the dumps would differ in this field.
  back.m_nSecret = h.m_nSecret;
  EXPECT_EQ(reflect::ToJson(reflect::MakeRef(back)).dump(), dump.dump());
}

}  // namespace gw::reflect_test
