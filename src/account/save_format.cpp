#include "account/save_format.h"

#include <map>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw {
namespace {

using nrbf::ClassNode;
using nrbf::ClassTypePtr;
using nrbf::Graph;
using nrbf::MemberInfo;
using nrbf::NodeId;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;

TypeRef Int() { return TypeRef::Primitive(PrimitiveType::e_Int32); }
TypeRef Bool() { return TypeRef::Primitive(PrimitiveType::e_Boolean); }
TypeRef Single() { return TypeRef::Primitive(PrimitiveType::e_Single); }
TypeRef Date() { return TypeRef::Primitive(PrimitiveType::e_DateTime); }
TypeRef Ints() { return TypeRef::PrimitiveArray(PrimitiveType::e_Int32); }
TypeRef Bools() { return TypeRef::PrimitiveArray(PrimitiveType::e_Boolean); }

// Metadata of the save classes, in declaration order.
struct SaveTypes {
  ClassTypePtr saveData, account, player, inventoryWeapons, inventoryItems, equipedWeapons, equipedItems, language;

  SaveTypes() {
    saveData = nrbf::MakeClassType("SaveData", {{"m_Account", TypeRef::Class("Account")}});
    account = nrbf::MakeClassType(
        "Account", {{"m_strName", TypeRef::String()},
                    {"m_strGold", TypeRef::String()},
                    {"m_strCash", TypeRef::String()},
                    {"m_strFreeCash", TypeRef::String()},
                    {"m_nStamina", Int()},
                    {"m_nMaxStamina", Int()},
                    {"m_nCharacterSlot", Int()},
                    {"m_nCharSelectSlot", Int()},
                    {"m_nMaxExp", Ints()},
                    {"m_bOpenCharacter", Bools()},
                    {"m_tStaminaUsedTime", Date()},
                    {"m_tAttendanceDate", Date()},
                    {"m_tRandomBoxTime", Date()},
                    {"m_tAddCashTime", Date()},
                    {"m_tAddGoldTime", Date()},
                    {"m_tRankTime", Date()},
                    {"m_nAttendanceCount", Int()},
                    {"m_bAttendanceReward2X", Bool()},
                    {"m_Player", TypeRef::Class("Player[]")},
                    {"m_InventoryWeapons", TypeRef::Class("InventoryWeapons[]")},
                    {"m_InventoryItems", TypeRef::Class("InventoryItems[]")},
                    {"m_strdeviceUniqueIdentifier", TypeRef::String()},
                    {"m_strLoc", TypeRef::String()},
                    {"m_bFreeBox", Bools()},
                    {"m_bMusicOption", Bool()},
                    {"m_bSoundOption", Bool()},
                    {"m_eLanguageOption", TypeRef::Class("SystemLanguage")},
                    {"m_nGraphics", Int()},
                    {"m_nDay", Int()},
                    {"m_nNight", Int()},
                    {"m_nDayClear", Ints()},
                    {"m_nNightClear", Ints()},
                    {"m_bADItemDrop2X", Bool()},
                    {"m_nController", Int()},
                    {"m_fControlSensitive", Single()},
                    {"m_nScore", Int()},
                    {"m_nKills", Int()},
                    {"m_nTime", Int()}});
    player = nrbf::MakeClassType("Player", {{"m_nID", Int()},
                                            {"m_nLevel", Int()},
                                            {"m_nExp", Int()},
                                            {"m_nHP", Int()},
                                            {"m_nAttack", Int()},
                                            {"m_nDefense", Int()},
                                            {"m_nMoveSpeed", Single()},
                                            {"m_nAddMagazine", Ints()},
                                            {"m_nWeaponSlotCount", Int()},
                                            {"m_EquipWeapon", TypeRef::Class("EquipedWeapons[]")},
                                            {"m_EquipedItems", TypeRef::Class("EquipedItems[]")},
                                            {"m_nQuickSlotCount", Int()}});
    inventoryWeapons = nrbf::MakeClassType("InventoryWeapons", {{"nID", Int()},
                                                                {"nLevel", Int()},
                                                                {"bEquiped", Bool()},
                                                                {"bNew", Bool()},
                                                                {"nSlot", Int()},
                                                                {"nDurability", Int()},
                                                                {"nExp", Int()},
                                                                {"nChar", Int()}});
    inventoryItems = nrbf::MakeClassType("InventoryItems", {{"nID", Int()},
                                                            {"nStack", Int()},
                                                            {"nEquipedSlot", Int()},
                                                            {"bNew", Bool()},
                                                            {"nChar", Int()}});
    equipedWeapons =
        nrbf::MakeClassType("EquipedWeapons", {{"nID", Int()}, {"nLevel", Int()}, {"nDurability", Int()}});
    equipedItems = nrbf::MakeClassType("EquipedItems", {{"nID", Int()}, {"nStack", Int()}});
    language = nrbf::MakeClassType("SystemLanguage", {{"value__", Int()}});
  }
};

const SaveTypes& Types() {
  static const SaveTypes types;
  return types;
}

// ---------- writing ----------

class GraphBuilder {
 public:
  Graph Build(const Account& a) {
    const SaveTypes& t = Types();
    const NodeId save = g_.AddClass(t.saveData);
    g_.SetRoot(save);
    const NodeId acc = g_.AddClass(t.account);
    Put(save, "m_Account", Value::Ref(acc));
    SetString(acc, "m_strName", a.m_strName);
    SetString(acc, "m_strGold", a.m_strGold);
    SetString(acc, "m_strCash", a.m_strCash);
    SetString(acc, "m_strFreeCash", a.m_strFreeCash);
    SetInt(acc, "m_nStamina", a.m_nStamina);
    SetInt(acc, "m_nMaxStamina", a.m_nMaxStamina);
    SetInt(acc, "m_nCharacterSlot", a.m_nCharacterSlot);
    SetInt(acc, "m_nCharSelectSlot", a.m_nCharSelectSlot);
    Put(acc, "m_nMaxExp", IntArray(a.m_nMaxExp));
    Put(acc, "m_bOpenCharacter", BoolArray(a.m_bOpenCharacter));
    SetDate(acc, "m_tStaminaUsedTime", a.m_tStaminaUsedTime);
    SetDate(acc, "m_tAttendanceDate", a.m_tAttendanceDate);
    SetDate(acc, "m_tRandomBoxTime", a.m_tRandomBoxTime);
    SetDate(acc, "m_tAddCashTime", a.m_tAddCashTime);
    SetDate(acc, "m_tAddGoldTime", a.m_tAddGoldTime);
    SetDate(acc, "m_tRankTime", a.m_tRankTime);
    SetInt(acc, "m_nAttendanceCount", a.m_nAttendanceCount);
    SetBool(acc, "m_bAttendanceReward2X", a.m_bAttendanceReward2X);

    std::vector<Value> players;
    for (const Player& p : a.m_Player) players.push_back(Value::Ref(PlayerNode(p)));
    Put(acc, "m_Player", Value::Ref(g_.AddArray(TypeRef::Class("Player"), std::move(players))));

    std::vector<Value> weapons;
    for (const InventoryWeapons& w : a.m_InventoryWeapons) {
      const NodeId n = g_.AddClass(t.inventoryWeapons, true);
      SetInt(n, "nID", w.nID);
      SetInt(n, "nLevel", w.nLevel);
      SetBool(n, "bEquiped", w.bEquiped);
      SetBool(n, "bNew", w.bNew);
      SetInt(n, "nSlot", w.nSlot);
      SetInt(n, "nDurability", w.nDurability);
      SetInt(n, "nExp", w.nExp);
      SetInt(n, "nChar", w.nChar);
      weapons.push_back(Value::Ref(n));
    }
    Put(acc, "m_InventoryWeapons", Value::Ref(g_.AddArray(TypeRef::Class("InventoryWeapons"), std::move(weapons))));

    std::vector<Value> items;
    for (const InventoryItems& it : a.m_InventoryItems) {
      const NodeId n = g_.AddClass(t.inventoryItems, true);
      SetInt(n, "nID", it.nID);
      SetInt(n, "nStack", it.nStack);
      SetInt(n, "nEquipedSlot", it.nEquipedSlot);
      SetBool(n, "bNew", it.bNew);
      SetInt(n, "nChar", it.nChar);
      items.push_back(Value::Ref(n));
    }
    Put(acc, "m_InventoryItems", Value::Ref(g_.AddArray(TypeRef::Class("InventoryItems"), std::move(items))));

    SetOptionalString(acc, "m_strdeviceUniqueIdentifier", a.m_strdeviceUniqueIdentifier);
    SetOptionalString(acc, "m_strLoc", a.m_strLoc);
    Put(acc, "m_bFreeBox", BoolArray(a.m_bFreeBox));
    SetBool(acc, "m_bMusicOption", a.m_bMusicOption);
    SetBool(acc, "m_bSoundOption", a.m_bSoundOption);
    const NodeId lang = g_.AddClass(t.language, true);
    SetInt(lang, "value__", static_cast<int32_t>(a.m_eLanguageOption));
    Put(acc, "m_eLanguageOption", Value::Ref(lang));
    SetInt(acc, "m_nGraphics", a.m_nGraphics);
    SetInt(acc, "m_nDay", a.m_nDay);
    SetInt(acc, "m_nNight", a.m_nNight);
    Put(acc, "m_nDayClear", IntArray(a.m_nDayClear));
    Put(acc, "m_nNightClear", IntArray(a.m_nNightClear));
    SetBool(acc, "m_bADItemDrop2X", a.m_bADItemDrop2X);
    SetInt(acc, "m_nController", a.m_nController);
    Put(acc, "m_fControlSensitive", Value::Of(a.m_fControlSensitive));
    SetInt(acc, "m_nScore", a.m_nScore);
    SetInt(acc, "m_nKills", a.m_nKills);
    SetInt(acc, "m_nTime", a.m_nTime);
    return std::move(g_);
  }

 private:
  ClassNode& Cls(NodeId n) { return *g_.AsClass(n); }
  // The value is computed before the node is looked up: building it may add nodes and
  // move the graph's storage.
  void Put(NodeId n, const char* name, Value v) { Cls(n).Set(name, std::move(v)); }

  void SetInt(NodeId n, const char* name, int32_t v) { Put(n, name, Value::Of(v)); }
  void SetBool(NodeId n, const char* name, bool v) { Put(n, name, Value::Of(v)); }
  void SetDate(NodeId n, const char* name, const DateTime& t) {
    Put(n, name, Value::Of(nrbf::DateTime{t.ToBinary()}));
  }
  // Equal texts share one string record, as interned literals do in the formatter's output
  // (a new account's four empty texts are one string and three references).
  NodeId StringNode(const std::string& s) {
    auto it = strings_.find(s);
    if (it != strings_.end()) return it->second;
    const NodeId id = g_.AddString(s);
    strings_.emplace(s, id);
    return id;
  }
  void SetString(NodeId n, const char* name, const std::string& s) {
    const NodeId id = StringNode(s);
    Put(n, name, Value::Ref(id));
  }
  void SetOptionalString(NodeId n, const char* name, const std::optional<std::string>& s) {
    if (s) {
      SetString(n, name, *s);
    } else {
      Put(n, name, Value::Null());
    }
  }
  template <size_t N> Value IntArray(const std::array<int32_t, N>& a) {
    std::vector<nrbf::PrimitiveValue> v(a.begin(), a.end());
    return Value::Ref(g_.AddPrimitiveArray(PrimitiveType::e_Int32, std::move(v)));
  }
  template <size_t N> Value BoolArray(const std::array<bool, N>& a) {
    std::vector<nrbf::PrimitiveValue> v(a.begin(), a.end());
    return Value::Ref(g_.AddPrimitiveArray(PrimitiveType::e_Boolean, std::move(v)));
  }

  NodeId PlayerNode(const Player& p) {
    const SaveTypes& t = Types();
    const NodeId n = g_.AddClass(t.player);
    SetInt(n, "m_nID", p.m_nID);
    SetInt(n, "m_nLevel", p.m_nLevel);
    SetInt(n, "m_nExp", p.m_nExp);
    SetInt(n, "m_nHP", p.m_nHP);
    SetInt(n, "m_nAttack", p.m_nAttack);
    SetInt(n, "m_nDefense", p.m_nDefense);
    Put(n, "m_nMoveSpeed", Value::Of(p.m_nMoveSpeed));
    Put(n, "m_nAddMagazine", IntArray(p.m_nAddMagazine));
    SetInt(n, "m_nWeaponSlotCount", p.m_nWeaponSlotCount);
    std::vector<Value> weapons;
    for (const EquipedWeapons& w : p.m_EquipWeapon) {
      const NodeId e = g_.AddClass(t.equipedWeapons, true);
      SetInt(e, "nID", w.nID);
      SetInt(e, "nLevel", w.nLevel);
      SetInt(e, "nDurability", w.nDurability);
      weapons.push_back(Value::Ref(e));
    }
    Put(n, "m_EquipWeapon", Value::Ref(g_.AddArray(TypeRef::Class("EquipedWeapons"), std::move(weapons))));
    std::vector<Value> items;
    for (const EquipedItems& it : p.m_EquipedItems) {
      const NodeId e = g_.AddClass(t.equipedItems, true);
      SetInt(e, "nID", it.nID);
      SetInt(e, "nStack", it.nStack);
      items.push_back(Value::Ref(e));
    }
    Put(n, "m_EquipedItems", Value::Ref(g_.AddArray(TypeRef::Class("EquipedItems"), std::move(items))));
    SetInt(n, "m_nQuickSlotCount", p.m_nQuickSlotCount);
    return n;
  }

  Graph g_;
  std::map<std::string, NodeId> strings_;
};

// ---------- reading ----------

class GraphReader {
 public:
  explicit GraphReader(const Graph& g) : g_(g) {}

  Account Read() {
    const ClassNode& save = Class(g_.Root(), "SaveData", "the root");
    const ClassNode& acc = Class(NodeOf(save, "m_Account", "m_Account"), "Account", "m_Account");
    Account a;
    const std::string p = "m_Account.";
    a.m_strName = String(acc, "m_strName", p).value_or("");
    a.m_strGold = Amount(acc, "m_strGold", p);
    a.m_strCash = Amount(acc, "m_strCash", p);
    a.m_strFreeCash = Amount(acc, "m_strFreeCash", p);
    a.m_nStamina = Prim<int32_t>(acc, "m_nStamina", p);
    a.m_nMaxStamina = Prim<int32_t>(acc, "m_nMaxStamina", p);
    a.m_nCharacterSlot = Prim<int32_t>(acc, "m_nCharacterSlot", p);
    a.m_nCharSelectSlot = Prim<int32_t>(acc, "m_nCharSelectSlot", p);
    PrimArray(acc, "m_nMaxExp", p, a.m_nMaxExp);
    PrimArray(acc, "m_bOpenCharacter", p, a.m_bOpenCharacter);
    a.m_tStaminaUsedTime = Date(acc, "m_tStaminaUsedTime", p);
    a.m_tAttendanceDate = Date(acc, "m_tAttendanceDate", p);
    a.m_tRandomBoxTime = Date(acc, "m_tRandomBoxTime", p);
    a.m_tAddCashTime = Date(acc, "m_tAddCashTime", p);
    a.m_tAddGoldTime = Date(acc, "m_tAddGoldTime", p);
    a.m_tRankTime = Date(acc, "m_tRankTime", p);
    a.m_nAttendanceCount = Prim<int32_t>(acc, "m_nAttendanceCount", p);
    a.m_bAttendanceReward2X = Prim<bool>(acc, "m_bAttendanceReward2X", p);

    const auto& players = Elements(acc, "m_Player", p, a.m_Player.size());
    for (size_t i = 0; i < a.m_Player.size(); ++i) {
      const std::string where = p + "m_Player[" + std::to_string(i) + "]";
      if (!players[i].IsNode()) Fail(where, "expected a Player");
      ReadPlayer(Class(players[i].Node(), "Player", where), where + ".", a.m_Player[i]);
    }
    const auto& weapons = Elements(acc, "m_InventoryWeapons", p, a.m_InventoryWeapons.size());
    for (size_t i = 0; i < a.m_InventoryWeapons.size(); ++i) {
      const std::string where = p + "m_InventoryWeapons[" + std::to_string(i) + "]";
      const ClassNode& e = Struct(weapons[i], "InventoryWeapons", where);
      const std::string q = where + ".";
      InventoryWeapons& w = a.m_InventoryWeapons[i];
      w.nID = Prim<int32_t>(e, "nID", q);
      w.nLevel = Prim<int32_t>(e, "nLevel", q);
      w.bEquiped = Prim<bool>(e, "bEquiped", q);
      w.bNew = Prim<bool>(e, "bNew", q);
      w.nSlot = Prim<int32_t>(e, "nSlot", q);
      w.nDurability = Prim<int32_t>(e, "nDurability", q);
      w.nExp = Prim<int32_t>(e, "nExp", q);
      w.nChar = Prim<int32_t>(e, "nChar", q);
    }
    const auto& items = Elements(acc, "m_InventoryItems", p, a.m_InventoryItems.size());
    for (size_t i = 0; i < a.m_InventoryItems.size(); ++i) {
      const std::string where = p + "m_InventoryItems[" + std::to_string(i) + "]";
      const ClassNode& e = Struct(items[i], "InventoryItems", where);
      const std::string q = where + ".";
      InventoryItems& it = a.m_InventoryItems[i];
      it.nID = Prim<int32_t>(e, "nID", q);
      it.nStack = Prim<int32_t>(e, "nStack", q);
      it.nEquipedSlot = Prim<int32_t>(e, "nEquipedSlot", q);
      it.bNew = Prim<bool>(e, "bNew", q);
      it.nChar = Prim<int32_t>(e, "nChar", q);
    }
    a.m_strdeviceUniqueIdentifier = String(acc, "m_strdeviceUniqueIdentifier", p);
    a.m_strLoc = String(acc, "m_strLoc", p);
    PrimArray(acc, "m_bFreeBox", p, a.m_bFreeBox);
    a.m_bMusicOption = Prim<bool>(acc, "m_bMusicOption", p);
    a.m_bSoundOption = Prim<bool>(acc, "m_bSoundOption", p);
    a.m_eLanguageOption = Language(acc, p);
    a.m_nGraphics = Prim<int32_t>(acc, "m_nGraphics", p);
    a.m_nDay = Prim<int32_t>(acc, "m_nDay", p);
    a.m_nNight = Prim<int32_t>(acc, "m_nNight", p);
    PrimArray(acc, "m_nDayClear", p, a.m_nDayClear);
    PrimArray(acc, "m_nNightClear", p, a.m_nNightClear);
    a.m_bADItemDrop2X = Prim<bool>(acc, "m_bADItemDrop2X", p);
    a.m_nController = Prim<int32_t>(acc, "m_nController", p);
    a.m_fControlSensitive = Prim<float>(acc, "m_fControlSensitive", p);
    a.m_nScore = Prim<int32_t>(acc, "m_nScore", p);
    a.m_nKills = Prim<int32_t>(acc, "m_nKills", p);
    a.m_nTime = Prim<int32_t>(acc, "m_nTime", p);
    return a;
  }

 private:
  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw SaveFormatError(where + ": " + what);
  }

  const ClassNode& Class(NodeId id, const char* name, const std::string& where) const {
    const ClassNode* c = g_.AsClass(id);
    if (!c || !c->type) Fail(where, std::string("expected a ") + name + " object");
    if (c->type->strName != name) Fail(where, std::string("expected a ") + name + ", found " + c->type->strName);
    return *c;
  }

  static const Value& Member(const ClassNode& c, const char* name, const std::string& prefix) {
    const Value* v = c.Find(name);
    if (!v) Fail(prefix + name, "missing");
    return *v;
  }

  NodeId NodeOf(const ClassNode& c, const char* name, const std::string& where) const {
    const Value& v = Member(c, name, "");
    if (!v.IsNode()) Fail(where, v.IsNull() ? "is null" : "expected an object");
    return v.Node();
  }

  template <class T> static T Prim(const ClassNode& c, const char* name, const std::string& prefix) {
    const Value& v = Member(c, name, prefix);
    const T* p = v.Get<T>();
    if (!p) Fail(prefix + name, TypeWord<T>());
    return *p;
  }

  template <class T> static const char* TypeWord() {
    if constexpr (std::is_same_v<T, bool>) return "expected a boolean";
    else if constexpr (std::is_same_v<T, float>) return "expected a single-precision number";
    else if constexpr (std::is_same_v<T, nrbf::DateTime>) return "expected a date-time";
    else return "expected a 32-bit integer";
  }

  static DateTime Date(const ClassNode& c, const char* name, const std::string& prefix) {
    return DateTime::FromBinary(Prim<nrbf::DateTime>(c, name, prefix).nRaw);
  }

  std::optional<std::string> String(const ClassNode& c, const char* name, const std::string& prefix) const {
    const Value& v = Member(c, name, prefix);
    if (v.IsNull()) return std::nullopt;
    const std::string* s = g_.StringOf(v);
    if (!s) Fail(prefix + name, "expected a string");
    return *s;
  }

  // Money must decode: an amount the purse cannot read would silently become 0.
  std::string Amount(const ClassNode& c, const char* name, const std::string& prefix) const {
    std::string s = String(c, name, prefix).value_or("");
    if (!Account::DecodeAmount(s)) Fail(prefix + name, "not an encoded amount");
    return s;
  }

  const std::vector<Value>& Elements(const ClassNode& c, const char* name, const std::string& prefix,
                                     size_t expected) const {
    const std::string where = prefix + name;
    const nrbf::ArrayNode* arr = g_.AsArray(NodeOf(c, name, where));
    if (!arr) Fail(where, "expected an array");
    if (arr->lengths.size() != 1) Fail(where, "expected a one-dimensional array");
    if (arr->elements.size() != expected) {
      Fail(where, "has " + std::to_string(arr->elements.size()) + " entries, expected " + std::to_string(expected));
    }
    return arr->elements;
  }

  template <class T, size_t N>
  void PrimArray(const ClassNode& c, const char* name, const std::string& prefix, std::array<T, N>& out) const {
    const auto& elements = Elements(c, name, prefix, N);
    for (size_t i = 0; i < N; ++i) {
      const T* v = elements[i].Get<T>();
      if (!v) Fail(prefix + name + "[" + std::to_string(i) + "]", TypeWord<T>());
      out[i] = *v;
    }
  }

  const ClassNode& Struct(const Value& v, const char* name, const std::string& where) const {
    if (!v.IsNode()) Fail(where, std::string("expected a ") + name);
    return Class(v.Node(), name, where);
  }

  SystemLanguage Language(const ClassNode& acc, const std::string& prefix) const {
    const Value& v = Member(acc, "m_eLanguageOption", prefix);
    if (const int32_t* boxed = v.Get<int32_t>()) return static_cast<SystemLanguage>(*boxed);
    const std::string where = prefix + "m_eLanguageOption";
    if (!v.IsNode()) Fail(where, "expected a SystemLanguage");
    const ClassNode& e = Class(v.Node(), "SystemLanguage", where);
    return static_cast<SystemLanguage>(Prim<int32_t>(e, "value__", where + "."));
  }

  void ReadPlayer(const ClassNode& n, const std::string& q, Player& p) const {
    p.m_nID = Prim<int32_t>(n, "m_nID", q);
    p.m_nLevel = Prim<int32_t>(n, "m_nLevel", q);
    p.m_nExp = Prim<int32_t>(n, "m_nExp", q);
    p.m_nHP = Prim<int32_t>(n, "m_nHP", q);
    p.m_nAttack = Prim<int32_t>(n, "m_nAttack", q);
    p.m_nDefense = Prim<int32_t>(n, "m_nDefense", q);
    p.m_nMoveSpeed = Prim<float>(n, "m_nMoveSpeed", q);
    PrimArray(n, "m_nAddMagazine", q, p.m_nAddMagazine);
    p.m_nWeaponSlotCount = Prim<int32_t>(n, "m_nWeaponSlotCount", q);
    const auto& weapons = Elements(n, "m_EquipWeapon", q, p.m_EquipWeapon.size());
    for (size_t i = 0; i < p.m_EquipWeapon.size(); ++i) {
      const std::string where = q + "m_EquipWeapon[" + std::to_string(i) + "]";
      const ClassNode& e = Struct(weapons[i], "EquipedWeapons", where);
      p.m_EquipWeapon[i].nID = Prim<int32_t>(e, "nID", where + ".");
      p.m_EquipWeapon[i].nLevel = Prim<int32_t>(e, "nLevel", where + ".");
      p.m_EquipWeapon[i].nDurability = Prim<int32_t>(e, "nDurability", where + ".");
    }
    const auto& items = Elements(n, "m_EquipedItems", q, p.m_EquipedItems.size());
    for (size_t i = 0; i < p.m_EquipedItems.size(); ++i) {
      const std::string where = q + "m_EquipedItems[" + std::to_string(i) + "]";
      const ClassNode& e = Struct(items[i], "EquipedItems", where);
      p.m_EquipedItems[i].nID = Prim<int32_t>(e, "nID", where + ".");
      p.m_EquipedItems[i].nStack = Prim<int32_t>(e, "nStack", where + ".");
    }
    p.m_nQuickSlotCount = Prim<int32_t>(n, "m_nQuickSlotCount", q);
  }

  const Graph& g_;
};

}  // namespace

nrbf::Graph AccountToGraph(const Account& account) { return GraphBuilder().Build(account); }

Account AccountFromGraph(const nrbf::Graph& graph) { return GraphReader(graph).Read(); }

std::vector<uint8_t> EncodeSave(const Account& account) { return nrbf::Write(AccountToGraph(account)); }

DecodedSave DecodeSave(std::span<const uint8_t> bytes) {
  DecodedSave out;
  nrbf::ReadResult read = nrbf::TryRead(bytes);
  if (!read.graph) {
    out.strError = read.strError;
    out.nErrorOffset = read.nErrorOffset;
    return out;
  }
  try {
    out.account = std::make_shared<Account>(AccountFromGraph(*read.graph));
  } catch (const SaveFormatError& e) {
    out.strError = e.what();
    out.bFieldError = true;
  } catch (const std::exception& e) {
    out.strError = std::string("unreadable save: ") + e.what();
    out.bFieldError = true;
  }
  return out;
}

}  // namespace gw
