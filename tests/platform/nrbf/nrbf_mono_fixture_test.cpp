// Our reader and writer against streams Mono's BinaryFormatter wrote for the game's
// save classes (tests/fixtures/nrbf/, made by tests/interop/make_fixtures.sh).
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "save_graph_dump.h"

namespace gw::nrbf {
namespace {

using test_support::SaveDumper;

std::vector<std::uint8_t> LoadFixture(const std::string& name) {
  std::ifstream in(std::string(GW_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LoadText(const std::string& name) {
  const auto bytes = LoadFixture(name);
  return {bytes.begin(), bytes.end()};
}

struct MonoSave {
  const char* name;
  const char* dump;
};

void PrintTo(const MonoSave& m, std::ostream* os) { *os << m.name; }

class MonoSaveTest : public ::testing::TestWithParam<MonoSave> {};

// Field for field: what we read equals what Mono itself reads back from the same file.
TEST_P(MonoSaveTest, ReadsEveryFieldAsMonoDoes) {
  const Graph g = Read(LoadFixture(GetParam().name));
  EXPECT_EQ(SaveDumper(g).Dump(), LoadText(GetParam().dump));
}

// Byte for byte: writing what we read reproduces Mono's stream, so ids, record order,
// metadata reuse, shared strings and null runs all follow the formatter's rules.
TEST_P(MonoSaveTest, WritingWhatWasReadReproducesMonosBytes) {
  const auto bytes = LoadFixture(GetParam().name);
  const std::vector<std::uint8_t> again = Write(Read(bytes));
  ASSERT_EQ(again.size(), bytes.size());
  EXPECT_TRUE(again == bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MonoSaveTest,
                         ::testing::Values(MonoSave{"new_account.bin", "new_account.dump.txt"},
                                           MonoSave{"sample_account.bin", "sample_account.dump.txt"}),
                         [](const auto& info) { return info.index == 0 ? "NewAccount" : "SampleAccount"; });

TEST(MonoShapes, ReadsTheFormatsRarerShapesAndWritesThemBackUnchanged) {
  const auto bytes = LoadFixture("shapes.bin");
  const Graph g = Read(bytes);
  const ClassNode& s = *g.AsClass(g.Root());
  EXPECT_EQ(*s.Find("ch")->Get<char16_t>(), u'\uD55C');
  EXPECT_EQ(s.Find("dec")->Get<Decimal>()->strText, "12.50");
  EXPECT_EQ(*s.Find("l")->Get<std::int64_t>(), INT64_MIN);
  EXPECT_EQ(*s.Find("ul")->Get<std::uint64_t>(), UINT64_MAX);
  EXPECT_EQ(s.Find("tl")->Get<DateTime>()->Kind(), DateTimeKind::e_Local);
  EXPECT_EQ(*s.Find("boxed")->Get<std::int32_t>(), 42);
  // One string instance behind three members.
  EXPECT_EQ(s.Find("text")->Node(), s.Find("again")->Node());
  EXPECT_EQ(s.Find("text")->Node(), s.Find("boxedText")->Node());

  const ArrayNode& objects = *g.AsArray(s.Find("objects")->Node());
  ASSERT_EQ(objects.elements.size(), 300u);
  EXPECT_EQ(*objects.elements[0].Get<double>(), 1.5);
  EXPECT_EQ(objects.elements[1].Node(), s.Find("text")->Node());
  EXPECT_TRUE(objects.elements[150].IsNull());
  EXPECT_EQ(*g.StringOf(objects.elements[299]), "z");

  const ArrayNode& grid = *g.AsArray(s.Find("grid")->Node());
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(*grid.elements[5].Get<std::int32_t>(), 6);
  const ArrayNode& offset = *g.AsArray(s.Find("offset")->Node());
  EXPECT_EQ(offset.lowerBounds, std::vector<std::int32_t>{1});
  EXPECT_EQ(*offset.elements[2].Get<std::int32_t>(), 33);
  const ArrayNode& jagged = *g.AsArray(s.Find("jagged")->Node());
  EXPECT_TRUE(jagged.elements[1].IsNull());
  EXPECT_EQ(*g.AsArray(jagged.elements[2].Node())->elements[1].Get<std::int32_t>(), 9);

  // A cycle through references: first.next.next is first again.
  const NodeId first = s.Find("first")->Node();
  const NodeId second = g.AsClass(first)->Find("next")->Node();
  EXPECT_EQ(g.AsClass(second)->Find("next")->Node(), first);
  EXPECT_TRUE(g.AsClass(s.Find("guid")->Node())->bValueType);

  EXPECT_TRUE(Write(g) == bytes);
}

}  // namespace
}  // namespace gw::nrbf
