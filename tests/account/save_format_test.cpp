/*
 * Tests the mapping between an Account and the binary save in both directions. Stored files made
 * by the .NET formatter fix the exact bytes, and a round trip covers values those files lack. For
 * refusals, a valid account is turned into a graph, one node is altered, and AccountFromGraph must
 * throw an error that names the field. Damage to the byte stream itself is tested apart from this,
 * because DecodeSave reports it in its result with an offset and not as a field error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "account/save_format.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw {
namespace {

std::vector<uint8_t> Fixture(const std::string& rel) {
  std::ifstream in(std::string(GW_TEST_FIXTURES) + "/" + rel, std::ios::binary);
  // EXPECT does not leave the helper, so a missing fixture still returns an empty vector and the
  // caller's own checks fail as well.
  EXPECT_TRUE(in) << rel;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Account NewEnglishAccount() {
  Account a;
  // The result is compared byte for byte with a stored file, so the language is set here and not
  // left to the default.
  a.m_eLanguageOption = SystemLanguage::English;
  return a;
}

// Our mapping writes what Mono's BinaryFormatter writes for the same classes and values,
// byte for byte: class names, member order and types, the enum as a value record,
// struct arrays, shared empty strings and null strings.
TEST(SaveFormat, NewAccountIsByteIdenticalToTheFormattersFile) {
  const auto mono = Fixture("nrbf/new_account.bin");
  const auto ours = EncodeSave(NewEnglishAccount());
  // Unequal sizes stop the test with two readable numbers; the content check uses EXPECT_TRUE so
  // that a mismatch does not print both buffers.
  ASSERT_EQ(ours.size(), mono.size());
  EXPECT_TRUE(ours == mono);
}

TEST(SaveFormat, ReadsTheFormattersSampleAndWritesItBackUnchanged) {
  const auto mono = Fixture("nrbf/sample_account.bin");
  const DecodedSave save = DecodeSave(mono);
  ASSERT_TRUE(save) << save.strError;
  const Account& a = *save.account;
  EXPECT_EQ(a.m_strName, "Kim & 김철수 the 3rd");
  EXPECT_EQ(a.GetGold(), 987654);
  EXPECT_EQ(a.GetCash(), 1234);
  EXPECT_EQ(a.GetFreeCash(), 987654);
  EXPECT_EQ(a.m_tStaminaUsedTime.Kind, 1);
  EXPECT_EQ(a.m_tStaminaUsedTime.Ticks, 639336078151234567);
  EXPECT_EQ(a.m_tAddCashTime.Ticks, DateTime::MaxTicks);
  EXPECT_EQ(a.m_Player[2].m_nLevel, 12);
  EXPECT_EQ(a.m_Player[2].m_nMoveSpeed, 1.25f);
  EXPECT_EQ(a.m_Player[2].m_EquipWeapon[0], (EquipedWeapons{1902, 5, 12}));
  EXPECT_EQ(a.m_InventoryWeapons[98], (InventoryWeapons{1902, 5, true, true, 0, 12, 77, 1003}));
  EXPECT_EQ(a.m_InventoryItems[99].nStack, 250);
  EXPECT_FALSE(a.m_strdeviceUniqueIdentifier.has_value());
  EXPECT_EQ(a.GetLocation(), "82");
  EXPECT_TRUE(a.m_bFreeBox[5]);
  EXPECT_EQ(a.m_eLanguageOption, SystemLanguage::Korean);
  EXPECT_EQ(a.m_nNightClear[99], -1);
  EXPECT_EQ(a.m_fControlSensitive, 0.75f);
  EXPECT_EQ(a.m_nTime, 3599);
  // Encoding the decoded account again must give the source bytes, which also covers values not
  // checked one by one above.
  EXPECT_TRUE(EncodeSave(a) == mono);
}

TEST(SaveFormat, EveryFieldSurvivesARoundTrip) {
  Account a;
  a.SetName("Ünïcode 이름");
  a.SetGold(123456);
  a.SetCash(-7);
  a.m_strdeviceUniqueIdentifier = "device-1";
  a.SetLocation("kr");
  // The leading hex digit C is 1100 in binary, so the top two bits of the value are 11, the kind
  // 3.
  a.m_tRankTime = DateTime::FromBinary(0xC000000000000123ull);  // kind 3 survives as read
  a.m_Player[3].m_EquipedItems[2] = EquipedItems{3001, 9};
  a.m_InventoryItems[50] = InventoryItems{3001, 2, 1, true, 1004};
  a.m_nDayClear[0] = INT32_MIN;
  a.m_eLanguageOption = static_cast<SystemLanguage>(77);  // a language outside our list
  const DecodedSave back = DecodeSave(EncodeSave(a));
  ASSERT_TRUE(back) << back.strError;
  EXPECT_TRUE(*back.account == a);
}

nrbf::NodeId AccountNode(const nrbf::Graph& g) { return g.AsClass(g.Root())->Find("m_Account")->Node(); }

// The node a member or array element refers to.
nrbf::NodeId Child(const nrbf::Graph& g, nrbf::NodeId n, const char* member, int index = -1) {
  // The results of Find and AsArray are used unchecked: the member must exist and, when an index
  // is given, refer to an array longer than that index. The default index of -1 returns the
  // member's own node.
  const nrbf::NodeId m = g.AsClass(n)->Find(member)->Node();
  return index < 0 ? m : g.AsArray(m)->elements[static_cast<size_t>(index)].Node();
}

// The class as a foreign runtime could write it: without one of its members.
void DropMember(nrbf::Graph& g, nrbf::NodeId n, const char* member) {
  nrbf::ClassNode& c = *g.AsClass(n);
  // The type is held by shared pointer and other nodes may point to the same one, so the member is
  // removed from a copy. Editing it in place would change the layout of those nodes while their
  // values stayed as they were.
  auto type = std::make_shared<nrbf::ClassType>(*c.type);
  const int i = type->FindMember(member);
  ASSERT_GE(i, 0) << member;
  // members and values run in parallel, so the same index is erased from both. Otherwise the
  // values after it would be read under the wrong member names.
  type->members.erase(type->members.begin() + i);
  c.values.erase(c.values.begin() + i);
  c.type = type;
}

// Mutates a valid graph (as a hostile or foreign file could) and checks the mapping names
// the field it refused, by its full path however deep it sits.
TEST(SaveFormat, GraphsThatAreNotOurSaveAreRefusedWithTheField) {
  using nrbf::Graph;
  using nrbf::Value;
  // mutate edits a valid graph in place, and errorPart is the piece of the message that must
  // appear: where the fault is and what was wrong.
  const struct {
    const char* name;
    std::function<void(Graph&)> mutate;
    const char* errorPart;
  } cases[] = {
      {"null account", [](Graph& g) { g.AsClass(g.Root())->Set("m_Account", Value::Null()); }, "m_Account: is null"},
      {"stamina as text",
       [](Graph& g) {
         const auto acc = g.AsClass(g.Root())->Find("m_Account")->Node();
         // Strings are nodes of their own, so the text is added to the graph first and the member
         // then refers to it. Even the text 5 is refused, since stamina is not converted from a
         // string.
         const auto s = g.AddString("5");
         g.AsClass(acc)->Set("m_nStamina", Value::Ref(s));
       },
       "m_Account.m_nStamina: expected a 32-bit integer"},
      {"gold not Base64",
       [](Graph& g) {
         const auto acc = g.AsClass(g.Root())->Find("m_Account")->Node();
         const auto s = g.AddString("not base64!");
         g.AsClass(acc)->Set("m_strGold", Value::Ref(s));
       },
       "m_Account.m_strGold: not an encoded amount"},
      {"short experience table",
       [](Graph& g) {
         const auto acc = g.AsClass(g.Root())->Find("m_Account")->Node();
         const auto arr = g.AsClass(acc)->Find("m_nMaxExp")->Node();
         // Taking one entry from the 30 gives the 29 in the message; a short table is refused, not
         // filled up.
         g.AsArray(arr)->elements.pop_back();
       },
       "m_Account.m_nMaxExp: has 29 entries, expected 30"},
      {"null player",
       [](Graph& g) {
         const auto acc = g.AsClass(g.Root())->Find("m_Account")->Node();
         const auto arr = g.AsClass(acc)->Find("m_Player")->Node();
         g.AsArray(arr)->elements[2] = Value::Null();
       },
       "m_Account.m_Player[2]: expected a Player"},
      {"players missing", [](Graph& g) { DropMember(g, AccountNode(g), "m_Player"); }, "m_Account.m_Player: missing"},
      {"quick slots missing",
       [](Graph& g) { DropMember(g, Child(g, AccountNode(g), "m_Player", 3), "m_nQuickSlotCount"); },
       "m_Account.m_Player[3].m_nQuickSlotCount: missing"},
      {"weapon flag as a number",
       [](Graph& g) {
         // The integer 1 is not taken as true: the stored type has to be boolean.
         g.AsClass(Child(g, AccountNode(g), "m_InventoryWeapons", 7))->Set("bNew", Value::Of(int32_t{1}));
       },
       "m_Account.m_InventoryWeapons[7].bNew: expected a boolean"},
      {"equipped weapon level as a single",
       [](Graph& g) {
         const auto player = Child(g, AccountNode(g), "m_Player", 1);
         g.AsClass(Child(g, player, "m_EquipWeapon", 2))->Set("nLevel", Value::Of(2.0f));
       },
       "m_Account.m_Player[1].m_EquipWeapon[2].nLevel: expected a 32-bit integer"},
      {"language without its value",
       [](Graph& g) { DropMember(g, Child(g, AccountNode(g), "m_eLanguageOption"), "value__"); },
       "m_Account.m_eLanguageOption.value__: missing"},
      {"root of another class",
       [](Graph& g) { g.SetRoot(g.AsClass(g.Root())->Find("m_Account")->Node()); },
       "the root: expected a SaveData, found Account"},
  };
  for (const auto& c : cases) {
    // Building the graph anew for each case keeps one mutation from leaking into the next.
    Graph g = AccountToGraph(Account());
    c.mutate(g);
    try {
      AccountFromGraph(g);
      // Reached only if nothing was thrown. An exception of another type is not caught below, and
      // GoogleTest then reports the whole test as failed.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const SaveFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << c.name << " gave: " << e.what();
    }
  }
}

// Another runtime may box the language as a bare 32-bit integer; it reads as that language.
TEST(SaveFormat, ALanguageBoxedAsAnIntegerIsRead) {
  nrbf::Graph g = AccountToGraph(NewEnglishAccount());
  // Puts a plain integer where the enum record stood, unlike the refused case above, where the
  // record remains but lacks its value__.
  g.AsClass(AccountNode(g))->Set("m_eLanguageOption", nrbf::Value::Of(static_cast<int32_t>(SystemLanguage::Korean)));
  EXPECT_EQ(AccountFromGraph(g).m_eLanguageOption, SystemLanguage::Korean);
}

TEST(SaveFormat, DamagedStreamsReportTheOffset) {
  auto bytes = EncodeSave(Account());
  // Half a valid stream ends too early, so decoding fails while reading bytes and gives an offset.
  // bFieldError stays false because the fault is in the stream and not in a field's value.
  bytes.resize(bytes.size() / 2);
  const DecodedSave r = DecodeSave(bytes);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.bFieldError);
  EXPECT_GT(r.nErrorOffset, 0u);
  EXPECT_FALSE(r.strError.empty());
}

}  // namespace
}  // namespace gw
