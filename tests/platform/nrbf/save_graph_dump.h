/*
 * Turns a graph into key=value lines, in an order fixed by the code and not by the graph. The walk
 * starts at the root, follows references to the account, and from there to its players and
 * inventories. Small helpers look up a member, check it and turn it into text, and each finished
 * line goes to one shared stream. Node ids serve only for lookups and are never printed, so graphs
 * numbered differently can still give the same text.
 */
#pragma once
// Test support shared by the platform and interop tests: prints a save graph in the
// Mono peer's dump format (tests/interop/GravewickPeer.cs), walking it by member name.

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/nrbf/graph.h"

namespace gw::nrbf::test_support {

// Prints a save graph in the peer's dump format, walking it by member name only.
class SaveDumper {
 public:
  explicit SaveDumper(const Graph& g) : m_g(g) {}

  // The sequence of calls here is the output order, so moving one changes the dump. The stream is
  // never cleared: a second call on the same object would return the first text followed by the
  // second.
  std::string Dump() {
    const ClassNode& save = Class(m_g.Root(), "SaveData");
    const ClassNode& a = Class(Ref(save, "m_Account"), "Account");
    for (const char* s : {"m_strName", "m_strGold", "m_strCash", "m_strFreeCash"}) Line(s, Text(a, s));
    for (const char* s : {"m_nStamina", "m_nMaxStamina", "m_nCharacterSlot", "m_nCharSelectSlot"}) Line(s, Int(a, s));
    Line("m_nMaxExp", Ints(a, "m_nMaxExp"));
    Line("m_bOpenCharacter", Bools(a, "m_bOpenCharacter"));
    for (const char* s : {"m_tStaminaUsedTime", "m_tAttendanceDate", "m_tRandomBoxTime", "m_tAddCashTime",
                          "m_tAddGoldTime", "m_tRankTime"}) {
      const DateTime t = Prim<DateTime>(a, s);
      // The kind is printed beside the ticks, so two times with equal ticks but different kinds do
      // not look the same.
      Line(s, std::to_string(t.Ticks()) + " kind " + std::to_string(static_cast<int>(t.Kind())));
    }
    Line("m_nAttendanceCount", Int(a, "m_nAttendanceCount"));
    Line("m_bAttendanceReward2X", Bool(a, "m_bAttendanceReward2X"));
    const ArrayNode& players = Array(Ref(a, "m_Player"));
    for (std::size_t i = 0; i < players.elements.size(); ++i) {
      const ClassNode& p = Class(players.elements[i].Node(), "Player");
      // The index becomes part of the key: the level of the third player is printed as
      // m_Player[2].m_nLevel.
      const std::string k = "m_Player[" + std::to_string(i) + "].";
      for (const char* s : {"m_nID", "m_nLevel", "m_nExp", "m_nHP", "m_nAttack", "m_nDefense"}) Line(k + s, Int(p, s));
      Line(k + "m_nMoveSpeed", Real(Prim<float>(p, "m_nMoveSpeed")));
      Line(k + "m_nAddMagazine", Ints(p, "m_nAddMagazine"));
      Line(k + "m_nWeaponSlotCount", Int(p, "m_nWeaponSlotCount"));
      Structs(k + "m_EquipWeapon", Ref(p, "m_EquipWeapon"), {"nID", "nLevel", "nDurability"});
      Structs(k + "m_EquipedItems", Ref(p, "m_EquipedItems"), {"nID", "nStack"});
      Line(k + "m_nQuickSlotCount", Int(p, "m_nQuickSlotCount"));
    }
    Structs("m_InventoryWeapons", Ref(a, "m_InventoryWeapons"),
            {"nID", "nLevel", "bEquiped", "bNew", "nSlot", "nDurability", "nExp", "nChar"});
    Structs("m_InventoryItems", Ref(a, "m_InventoryItems"), {"nID", "nStack", "nEquipedSlot", "bNew", "nChar"});
    Line("m_strdeviceUniqueIdentifier", Text(a, "m_strdeviceUniqueIdentifier"));
    Line("m_strLoc", Text(a, "m_strLoc"));
    Line("m_bFreeBox", Bools(a, "m_bFreeBox"));
    Line("m_bMusicOption", Bool(a, "m_bMusicOption"));
    Line("m_bSoundOption", Bool(a, "m_bSoundOption"));
    // The enum is a class node of its own with its number in value__, so it is read one reference
    // deeper than a plain int member.
    const ClassNode& language = Class(Ref(a, "m_eLanguageOption"), "SystemLanguage");
    Line("m_eLanguageOption", Int(language, "value__"));
    for (const char* s : {"m_nGraphics", "m_nDay", "m_nNight"}) Line(s, Int(a, s));
    Line("m_nDayClear", Ints(a, "m_nDayClear"));
    Line("m_nNightClear", Ints(a, "m_nNightClear"));
    Line("m_bADItemDrop2X", Bool(a, "m_bADItemDrop2X"));
    Line("m_nController", Int(a, "m_nController"));
    Line("m_fControlSensitive", Real(Prim<float>(a, "m_fControlSensitive")));
    for (const char* s : {"m_nScore", "m_nKills", "m_nTime"}) Line(s, Int(a, s));
    return m_out.str();
  }

 private:
  // Checks the node's kind and its exact class name before anything is read from it, so a graph of
  // another shape stops the dump with an exception. The reference returned points into the graph.
  const ClassNode& Class(NodeId id, const std::string& name) const {
    const ClassNode* c = m_g.AsClass(id);
    if (!c || c->type->strName != name) throw std::runtime_error("expected a " + name);
    return *c;
  }
  const ArrayNode& Array(NodeId id) const {
    const ArrayNode* arr = m_g.AsArray(id);
    if (!arr) throw std::runtime_error("expected an array");
    return *arr;
  }
  // A missing member throws, while a null one is returned as a value; Text depends on this
  // difference.
  static const Value& Member(const ClassNode& c, const std::string& name) {
    const Value* v = c.Find(name);
    if (!v) throw std::runtime_error("no member " + name);
    return *v;
  }
  static NodeId Ref(const ClassNode& c, const std::string& name) { return Member(c, name).Node(); }
  // T must be the stored type itself: nothing is converted, so an Int64 in a member read as Int32
  // throws.
  template <class T>
  static T Prim(const ClassNode& c, const std::string& name) {
    const T* p = Member(c, name).Get<T>();
    if (!p) throw std::runtime_error("member " + name + " has another type");
    return *p;
  }
  static std::string Int(const ClassNode& c, const std::string& name) { return std::to_string(Prim<std::int32_t>(c, name)); }
  // Spelled as .NET prints its booleans.
  static std::string Bool(const ClassNode& c, const std::string& name) { return Prim<bool>(c, name) ? "True" : "False"; }
  static std::string Real(float f) {
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f prints as 0.1. It writes no terminating zero, hence the string is built up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
  }
  // Null prints without quotes, which keeps it apart from an empty string, printed as a pair of
  // quotes, and from a string that happens to read <null>.
  std::string Text(const ClassNode& c, const std::string& name) const {
    const Value& v = Member(c, name);
    if (v.IsNull()) return "<null>";
    return "\"" + *m_g.StringOf(v) + "\"";
  }
  // Joins the elements with commas, such as 4,0,12. An empty array still gets its line, with
  // nothing after the equals sign.
  std::string Ints(const ClassNode& c, const std::string& name) const {
    std::string s;
    for (const Value& v : Array(Ref(c, name)).elements) s += (s.empty() ? "" : ",") + std::to_string(*v.Get<std::int32_t>());
    return s;
  }
  // One digit for each element with no separator: true, false, true becomes 101.
  std::string Bools(const ClassNode& c, const std::string& name) const {
    std::string s;
    for (const Value& v : Array(Ref(c, name)).elements) s += *v.Get<bool>() ? '1' : '0';
    return s;
  }
  // Prints one line for each element, its fields in the order the caller lists them: an item with
  // nID 7 and nStack 3 at index 0 gives m_InventoryItems[0]=7,3. An empty array prints no line at
  // all, unlike in Ints.
  void Structs(const std::string& key, NodeId array, std::initializer_list<const char*> fields) {
    const ArrayNode& arr = Array(array);
    for (std::size_t i = 0; i < arr.elements.size(); ++i) {
      const ClassNode& e = *m_g.AsClass(arr.elements[i].Node());
      std::string s;
      for (const char* f : fields) {
        const Value& v = Member(e, f);
        // The stored type picks the format: bool is tried first, and whatever is not a bool is
        // read as Int32. Fields listed by callers must therefore be one of these two.
        s += (s.empty() ? "" : ",") + (v.Get<bool>() ? std::string(*v.Get<bool>() ? "True" : "False")
                                                     : std::to_string(*v.Get<std::int32_t>()));
      }
      Line(key + "[" + std::to_string(i) + "]", s);
    }
  }
  void Line(const std::string& key, const std::string& value) { m_out << key << "=" << value << "\n"; }

  // Borrowed, not copied: the graph must live until Dump returns. A temporary passed in the same
  // expression as the Dump call lasts long enough.
  const Graph& m_g;
  std::ostringstream m_out;
};

}  // namespace gw::nrbf::test_support
