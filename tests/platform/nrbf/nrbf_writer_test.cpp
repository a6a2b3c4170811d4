// The writer's own rules where the Mono fixtures do not reach, and graphs it must refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw::nrbf {
namespace {

using P = PrimitiveType;

TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
  // 1 null → record 10; 2..255 → 13 with a byte; 256 and more → 14 with an int.
  struct Case {
    int nNulls;
    std::vector<std::uint8_t> run;
  };
  // The counts sit at the edges of each form: 255 is the last that fits the single byte, and 256
  // is the first that needs the int, stored low byte first as 0, 1, 0, 0.
  for (const Case& c : {Case{1, {10}}, Case{2, {13, 2}}, Case{255, {13, 255}}, Case{256, {14, 0, 1, 0, 0}}}) {
    Graph g;
    // Value-initialised elements are null, so the whole array is a single run.
    g.SetRoot(g.AddObjectArray(std::vector<Value>(static_cast<std::size_t>(c.nNulls))));
    const auto bytes = Write(g);
    // header (17) + record 16 (9) + the run + message end
    ASSERT_EQ(bytes.size(), 17 + 9 + c.run.size() + 1) << c.nNulls;
    // The size was asserted first, because begin() + 26 needs a buffer at least that long.
    // Skipping 17 + 9 bytes and dropping the last one leaves just the run.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 26, bytes.end() - 1), c.run) << c.nNulls;
    EXPECT_EQ(Read(bytes).AsArray(0)->elements.size(), static_cast<std::size_t>(c.nNulls));
  }
}

// Both nodes are added before either member is set, since each needs the other's id. The ids in
// the graph read back are its own, so the test follows the links from its root and never compares
// them with a or b.
TEST(NrbfWriter, ReferenceCyclesAreWrittenOnceEach) {
  const auto node = MakeClassType("Node", {{"next", TypeRef::Class("Node")}});
  Graph g;
  const NodeId a = g.AddClass(node);
  const NodeId b = g.AddClass(node);
  g.AsClass(a)->Set("next", Value::Ref(b));
  g.AsClass(b)->Set("next", Value::Ref(a));
  g.SetRoot(a);
  const Graph back = Read(Write(g));
  const NodeId ra = back.Root();
  const NodeId rb = back.AsClass(ra)->Find("next")->Node();
  EXPECT_NE(ra, rb);
  EXPECT_EQ(back.AsClass(rb)->Find("next")->Node(), ra);
}

// A case holds a builder, not a finished graph, so the graph is made when its test runs. The text
// in what need only occur somewhere in the error message.
struct Refused {
  const char* name;
  std::function<Graph()> build;
  const char* what;
};

// Makes a root of class T with the one member m, declared as type. The callback receives the graph
// so that a case can add nodes to it for the value; the declared type and the value may disagree,
// which is what several cases rely on.
Graph WithMember(TypeRef type, std::function<Value(Graph&)> value) {
  Graph g;
  const NodeId n = g.AddClass(MakeClassType("T", {{"m", std::move(type)}}));
  g.SetRoot(n);
  const Value v = value(g);
  g.AsClass(n)->Set("m", v);
  return g;
}

const Refused kRefused[] = {
    {"no root", [] { return Graph(); }, "no root"},
    {"string root", [] {
       Graph g;
       g.SetRoot(g.AddString("x"));
       return g;
     },
     "root must be an object"},
    {"primitive of another type",
     [] { return WithMember(TypeRef::Primitive(P::e_Int32), [](Graph&) { return Value::Of(std::int64_t{1}); }); },
     "T.m: expected a Int32 value"},
    {"null primitive", [] { return WithMember(TypeRef::Primitive(P::e_Int32), [](Graph&) { return Value(); }); },
     "T.m: expected a Int32"},
    {"primitive where a string is declared",
     [] { return WithMember(TypeRef::String(), [](Graph&) { return Value::Of(true); }); },
     "a primitive cannot stand for a string member"},
    {"dangling node", [] { return WithMember(TypeRef::String(), [](Graph&) { return Value::Ref(99); }); },
     "names node 99 which does not exist"},
    {"value type containing itself",
     [] {
       Graph g;
       const auto v = MakeClassType("V", {{"v", TypeRef::Class("V")}});
       const NodeId root = g.AddClass(MakeClassType("T", {{"v", TypeRef::Class("V")}}));
       const NodeId inner = g.AddClass(v, true);
       // inner holds itself, so writing its contents in place would never end. The Node cycle
       // above is legal because a reference can point back to an object already written.
       g.AsClass(inner)->Set("v", Value::Ref(inner));
       g.AsClass(root)->Set("v", Value::Ref(inner));
       g.SetRoot(root);
       return g;
     },
     "nested too deeply"},
    {"one class with two member lists",
     [] {
       Graph g;
       // Both objects are of class C, but one has no members and the other has x, so a single
       // class name would stand for two layouts.
       const NodeId root = g.AddObjectArray({Value::Ref(g.AddClass(MakeClassType("C", {}))),
                                             Value::Ref(g.AddClass(MakeClassType("C", {{"x", TypeRef::String()}})))});
       g.SetRoot(root);
       return g;
     },
     "two different member lists"},
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; without it,
// failures would print the raw bytes of the struct.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RefusedGraph : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedGraph, IsNotWritten) {
  try {
    Write(GetParam().build());
    FAIL() << "written";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().what), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedGraph, ::testing::ValuesIn(kRefused), [](const auto& info) {
  // GoogleTest accepts only letters, digits and underscores here, so "no root" becomes no_root.
  // Case names must still differ after this replacement. The cast keeps isalnum defined for
  // negative char values.
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace gw::nrbf
