// A save graph built through the public API, the way the account mapping builds one,
// must come out as the very bytes Mono's formatter writes for a new account.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw::nrbf {
namespace {

using P = PrimitiveType;

MemberInfo M(std::string name, TypeRef type) { return {std::move(name), std::move(type)}; }
MemberInfo I32(std::string name) { return M(std::move(name), TypeRef::Primitive(P::e_Int32)); }
MemberInfo Bool(std::string name) { return M(std::move(name), TypeRef::Primitive(P::e_Boolean)); }

// Describes the class types first, then creates the nodes, and fills the account last, when the
// arrays it refers to exist. Members that are not Set keep what AddClass gave them (m_nHP, for
// one), so those defaults are under test as well. nLanguage ends up in the value__ member of the
// language object.
Graph BuildNewAccount(std::int32_t nLanguage) {
  // Order inside these member lists counts: a class record carries its names and values in member
  // order, so swapping two entries would change the bytes.
  const auto weaponType = MakeClassType("InventoryWeapons", {I32("nID"), I32("nLevel"), Bool("bEquiped"), Bool("bNew"),
                                                             I32("nSlot"), I32("nDurability"), I32("nExp"), I32("nChar")});
  const auto itemType =
      MakeClassType("InventoryItems", {I32("nID"), I32("nStack"), I32("nEquipedSlot"), Bool("bNew"), I32("nChar")});
  const auto equipWeaponType = MakeClassType("EquipedWeapons", {I32("nID"), I32("nLevel"), I32("nDurability")});
  const auto equipItemType = MakeClassType("EquipedItems", {I32("nID"), I32("nStack")});
  // .NET keeps an enum's number in a field called value__, so the enum is described as a class
  // with that single int member.
  const auto languageType = MakeClassType("SystemLanguage", {I32("value__")});
  const auto playerType = MakeClassType(
      "Player", {I32("m_nID"), I32("m_nLevel"), I32("m_nExp"), I32("m_nHP"), I32("m_nAttack"), I32("m_nDefense"),
                 M("m_nMoveSpeed", TypeRef::Primitive(P::e_Single)),
                 M("m_nAddMagazine", TypeRef::PrimitiveArray(P::e_Int32)), I32("m_nWeaponSlotCount"),
                 M("m_EquipWeapon", TypeRef::Class("EquipedWeapons[]")),
                 M("m_EquipedItems", TypeRef::Class("EquipedItems[]")), I32("m_nQuickSlotCount")});
  // The account's 38 members are gathered in three steps, 10 here, 6 dates and 22 more, and must
  // stay in that sequence.
  std::vector<MemberInfo> accountMembers = {
      M("m_strName", TypeRef::String()), M("m_strGold", TypeRef::String()), M("m_strCash", TypeRef::String()),
      M("m_strFreeCash", TypeRef::String()), I32("m_nStamina"), I32("m_nMaxStamina"), I32("m_nCharacterSlot"),
      I32("m_nCharSelectSlot"), M("m_nMaxExp", TypeRef::PrimitiveArray(P::e_Int32)),
      M("m_bOpenCharacter", TypeRef::PrimitiveArray(P::e_Boolean))};
  for (const char* t : {"m_tStaminaUsedTime", "m_tAttendanceDate", "m_tRandomBoxTime", "m_tAddCashTime",
                        "m_tAddGoldTime", "m_tRankTime"}) {
    accountMembers.push_back(M(t, TypeRef::Primitive(P::e_DateTime)));
  }
  // Elements of an initializer list are const, so each is copied into m and the copy is then moved
  // into the vector.
  for (MemberInfo m : {I32("m_nAttendanceCount"), Bool("m_bAttendanceReward2X"),
                       M("m_Player", TypeRef::Class("Player[]")),
                       M("m_InventoryWeapons", TypeRef::Class("InventoryWeapons[]")),
                       M("m_InventoryItems", TypeRef::Class("InventoryItems[]")),
                       M("m_strdeviceUniqueIdentifier", TypeRef::String()), M("m_strLoc", TypeRef::String()),
                       M("m_bFreeBox", TypeRef::PrimitiveArray(P::e_Boolean)), Bool("m_bMusicOption"),
                       Bool("m_bSoundOption"), M("m_eLanguageOption", TypeRef::Class("SystemLanguage")),
                       I32("m_nGraphics"), I32("m_nDay"), I32("m_nNight"),
                       M("m_nDayClear", TypeRef::PrimitiveArray(P::e_Int32)),
                       M("m_nNightClear", TypeRef::PrimitiveArray(P::e_Int32)), Bool("m_bADItemDrop2X"),
                       I32("m_nController"), M("m_fControlSensitive", TypeRef::Primitive(P::e_Single)),
                       I32("m_nScore"), I32("m_nKills"), I32("m_nTime")}) {
    accountMembers.push_back(std::move(m));
  }
  const auto accountType = MakeClassType("Account", accountMembers);
  const auto saveType = MakeClassType("SaveData", {M("m_Account", TypeRef::Class("Account"))});

  Graph g;
  auto i32 = [](std::int32_t n) { return Value::Of(n); };
  // Adds n separate nodes of one type plus the array that refers to them. As no two slots share a
  // node, a later Set on one slot leaves the others alone. It returns the bare array id, because
  // callers go back through it to reach single elements.
  auto structs = [&](const ClassTypePtr& type, int n) {
    std::vector<Value> v;
    for (int i = 0; i < n; ++i) v.push_back(Value::Ref(g.AddClass(type, true)));
    return g.AddArray(TypeRef::Class(type->strName), std::move(v));
  };
  // Unlike structs, this wraps the id in a Value at once, since the callers only store the array
  // in a member.
  auto ints = [&](std::vector<std::int32_t> n) {
    std::vector<PrimitiveValue> v(n.begin(), n.end());
    return Value::Ref(g.AddPrimitiveArray(P::e_Int32, std::move(v)));
  };
  // The first nTrue entries are true and the rest false: bools(16, 1) gives one true and fifteen
  // false, bools(100, 0) a hundred false.
  auto bools = [&](int n, int nTrue) {
    std::vector<PrimitiveValue> v;
    for (int i = 0; i < n; ++i) v.push_back(i < nTrue);
    return Value::Ref(g.AddPrimitiveArray(P::e_Boolean, std::move(v)));
  };

  const NodeId save = g.AddClass(saveType);
  g.SetRoot(save);
  const NodeId account = g.AddClass(accountType);
  g.AsClass(save)->Set("m_Account", Value::Ref(account));
  // Sharing one node matters for the bytes: the text can be written once and referred to
  // afterwards, while four nodes would be four separate string objects.
  const Value empty = Value::Ref(g.AddString(""));  // one instance behind all four texts
  std::vector<Value> players;
  for (int i = 0; i < 4; ++i) {
    const NodeId p = g.AddClass(playerType);
    const NodeId weapons = structs(equipWeaponType, 3);
    const NodeId items = structs(equipItemType, 3);
    ClassNode& player = *g.AsClass(p);
    // The four players get ids 1001 to 1004.
    player.Set("m_nID", i32(1001 + i));
    player.Set("m_nLevel", i32(1));
    player.Set("m_nAddMagazine", ints({0, 0, 0}));
    player.Set("m_nWeaponSlotCount", i32(3));
    player.Set("m_EquipWeapon", Value::Ref(weapons));
    player.Set("m_EquipedItems", Value::Ref(items));
    player.Set("m_nQuickSlotCount", i32(1));
    // Only the first player carries weapons: 1901 with durability 30 in slot 0 and 1951 with
    // durability 40 in slot 1. Slot 2, and all slots of the other players, stay as created.
    if (i == 0) {
      const auto& slots = g.AsArray(weapons)->elements;
      for (auto [slot, id, durability] : {std::tuple{0, 1901, 30}, std::tuple{1, 1951, 40}}) {
        ClassNode& w = *g.AsClass(slots[static_cast<std::size_t>(slot)].Node());
        w.Set("nID", i32(id));
        w.Set("nLevel", i32(1));
        w.Set("nDurability", i32(durability));
      }
    }
    players.push_back(Value::Ref(p));
  }
  // AddArray takes the element type, "Player", while the account member holding the array is
  // declared as "Player[]".
  const NodeId playerArray = g.AddArray(TypeRef::Class("Player"), players);
  const NodeId inventory = structs(weaponType, 100);
  // The same two weapons as in the first player's slots, now as the first two of 100 inventory
  // entries. Ids, levels and durabilities must agree with those above, and nChar 1001 names that
  // player.
  for (auto [slot, id, durability] : {std::tuple{0, 1901, 30}, std::tuple{1, 1951, 40}}) {
    ClassNode& w = *g.AsClass(g.AsArray(inventory)->elements[static_cast<std::size_t>(slot)].Node());
    w.Set("nID", i32(id));
    w.Set("nLevel", i32(1));
    w.Set("bEquiped", Value::Of(true));
    w.Set("nSlot", i32(slot));
    w.Set("nDurability", i32(durability));
    w.Set("nChar", i32(1001));
  }
  const NodeId items = structs(itemType, 100);
  const NodeId language = g.AddClass(languageType, true);
  g.AsClass(language)->Set("value__", i32(nLanguage));

  // Thirty values that end up in the stream as they stand, so altering, rounding or recomputing
  // one breaks the comparison with the fixture.
  const Value maxExp = ints({500,     1500,    3750,    7875,    14175,   22680,   32886,   44396,
                             57715,   72144,   90180,   112725,  141006,  176232,  220265,  275307,
                             344108,  430110,  537613,  671992,  839964,  1049903, 1312387, 1640459,
                             2050549, 2563616, 3203926, 3902360, 4663653, 5493463});
  const Value openCharacter = bools(16, 1);
  const Value freeBox = bools(100, 0);
  // The parentheses matter: this makes 100 zeros, whereas braces would make the two elements 100
  // and 0.
  const Value dayClear = ints(std::vector<std::int32_t>(100, 0));
  const Value nightClear = ints(std::vector<std::int32_t>(100, 0));
  // The dates, m_nScore, m_nKills, m_nTime, m_strLoc and m_strdeviceUniqueIdentifier are among the
  // members not set here; what AddClass put in them must match the fixture too.
  ClassNode& a = *g.AsClass(account);
  for (const char* s : {"m_strName", "m_strGold", "m_strCash", "m_strFreeCash"}) a.Set(s, empty);
  a.Set("m_nStamina", i32(5));
  a.Set("m_nMaxStamina", i32(5));
  a.Set("m_nCharacterSlot", i32(1));
  a.Set("m_nMaxExp", maxExp);
  a.Set("m_bOpenCharacter", openCharacter);
  a.Set("m_Player", Value::Ref(playerArray));
  a.Set("m_InventoryWeapons", Value::Ref(inventory));
  a.Set("m_InventoryItems", Value::Ref(items));
  a.Set("m_bFreeBox", freeBox);
  a.Set("m_bMusicOption", Value::Of(true));
  a.Set("m_bSoundOption", Value::Of(true));
  a.Set("m_eLanguageOption", Value::Ref(language));
  a.Set("m_nGraphics", i32(4));
  a.Set("m_nDayClear", dayClear);
  a.Set("m_nNightClear", nightClear);
  a.Set("m_bADItemDrop2X", Value::Of(true));
  a.Set("m_fControlSensitive", Value::Of(0.5f));
  return g;
}

TEST(BuiltSaveGraph, NewAccountIsByteForByteWhatMonoWrites) {
  std::ifstream in(std::string(GW_TEST_FIXTURES) + "/nrbf/new_account.bin", std::ios::binary);
  const std::vector<std::uint8_t> mono{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that failed to open also yields no bytes. Without this stop the loop would compare
  // nothing.
  ASSERT_FALSE(mono.empty());
  // The argument has to be the language number stored in the fixture.
  const std::vector<std::uint8_t> ours = Write(BuildNewAccount(10));
  // The common part is compared first, so a mismatch is reported by its position. The size check
  // at the end catches the case where one stream is merely the start of the other.
  for (std::size_t i = 0; i < std::min(ours.size(), mono.size()); ++i) {
    ASSERT_EQ(ours[i], mono[i]) << "first difference at byte " << i;
  }
  EXPECT_EQ(ours.size(), mono.size());
}

}  // namespace
}  // namespace gw::nrbf
