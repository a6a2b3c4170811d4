// The reader on hand-made streams: unusual but valid choices a formatter may make, and
// hostile ones that must fail with a clear message at the right byte.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/nrbf/byte_io.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw::nrbf {
namespace {

using R = RecordType;

// Writes records by hand; Mark() remembers where the interesting byte is.
struct Stream {
  // Written only through the methods below; writing to it directly would leave nSize behind and
  // shift later marks.
  ByteWriter w;
  // Bytes written so far, counted by hand next to each write.
  std::size_t nSize = 0;
  // Offset at which the reader is expected to report the error. It stays 0 if Mark is not called,
  // and a second call replaces the first.
  std::size_t nMark = 0;

  // One record byte and four int32 values, 17 bytes in all: root id, header id, major and minor
  // version. With a plain header the next record therefore starts at offset 17.
  Stream& Header(std::int32_t nRoot = 1, std::int32_t nMajor = 1) {
    Rec(R::e_SerializedStreamHeader).I32(nRoot).I32(-1).I32(nMajor).I32(0);
    return *this;
  }
  Stream& Rec(R e) { return U8(static_cast<std::uint8_t>(e)); }
  Stream& U8(std::uint8_t n) {
    w.U8(n);
    ++nSize;
    return *this;
  }
  Stream& I32(std::int32_t n) {
    w.I32(n);
    nSize += 4;
    return *this;
  }
  Stream& Str(std::string_view s) {
    // Counts the length prefix, which holds seven bits per byte. A 200-byte string goes through
    // the loop once (200 >> 7 is 1), so the prefix takes 2 bytes and nSize grows by 202; "Lib"
    // adds 4.
    for (std::size_t n = s.size(); n >= 0x80; n >>= 7) ++nSize;
    ++nSize;
    nSize += s.size();
    w.String(s);
    return *this;
  }
  Stream& Mark() {
    nMark = nSize;
    return *this;
  }
  Stream& Library(std::int32_t nId = 2) { return Rec(R::e_BinaryLibrary).I32(nId).Str("Lib"); }
  // Record 5 of class "T" with members of the given binary types (primitives are int32,
  // classes are "V" in library 2).
  Stream& Class(std::int32_t nId, std::vector<BinaryType> types, std::int32_t nLibrary = 2) {
    // Writes the description only; the caller must add the member values afterwards. Class(1,
    // {BT::e_String}) takes 19 bytes: record 1, id 4, "T" 2, count 4, "m0" 3, type 1, library 4.
    Rec(R::e_ClassWithMembersAndTypes).I32(nId).Str("T").I32(static_cast<std::int32_t>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i) Str("m" + std::to_string(i));
    for (BinaryType t : types) U8(static_cast<std::uint8_t>(t));
    // A second loop is needed because the format puts all type bytes first and then the extra
    // data, and only for the types that have any.
    for (BinaryType t : types) {
      if (t == BinaryType::e_Primitive || t == BinaryType::e_PrimitiveArray) U8(8);
      if (t == BinaryType::e_Class) Str("V").I32(nLibrary);
    }
    return I32(nLibrary);
  }
  Stream& End() { return Rec(R::e_MessageEnd); }
  std::vector<std::uint8_t> Bytes() { return w.Take(); }
};

std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(GW_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NrbfReader, AcceptsAnyIdOrderLateLibrariesForwardReferencesAndSharedMetadata) {
  Stream s;
  s.Header(1000).Library(77);
  // Root: a string member referring forward to a string, a class member referring
  // forward to an object, an object member holding a boxed primitive.
  s.Rec(R::e_ClassWithMembersAndTypes).I32(1000).Str("Root").I32(3).Str("text").Str("child").Str("any");
  // Member types: 1 is string for text, 4 is class for child, 2 is object for any. Only the class
  // type has extra data, its name and library 77; the last 77 is the root's own library.
  s.U8(1).U8(4).U8(2).Str("Child").I32(77).I32(77);
  // Neither object 5 nor object -9 has appeared yet, so these references can be resolved only
  // after later records are read. Negative ids are as valid as positive ones.
  s.Rec(R::e_MemberReference).I32(5);
  s.Rec(R::e_MemberReference).I32(-9);
  s.Rec(R::e_MemberPrimitiveTyped).U8(9).I32(7).I32(0);  // int64 7
  s.Library(3);                                           // a second library, declared late
  // The member declared Child in library 77 and this record says library 3. Both ids name "Lib",
  // so the types still agree.
  s.Rec(R::e_ClassWithMembersAndTypes).I32(-9).Str("Child").I32(1).Str("n").U8(0).U8(8).I32(3);
  s.I32(41);
  // Object 12 takes its class from object -9, which is why nothing but the value 42 follows the
  // two ids.
  s.Rec(R::e_ClassWithId).I32(12).I32(-9).I32(42);  // metadata reused; nothing refers to it
  s.Rec(R::e_BinaryObjectString).I32(5).Str("later");
  s.End();
  const Graph g = Read(s.Bytes());
  const ClassNode& root = *g.AsClass(g.Root());
  EXPECT_EQ(*g.StringOf(*root.Find("text")), "later");
  const ClassNode& child = *g.AsClass(root.Find("child")->Node());
  EXPECT_EQ(child.type->strLibrary, "Lib");
  EXPECT_EQ(*child.Find("n")->Get<std::int32_t>(), 41);
  EXPECT_EQ(*root.Find("any")->Get<std::int64_t>(), 7);
}

TEST(NrbfReader, NullRunsOfEveryFormFillArrays) {
  Stream s;
  // The eight slots fill as follows: a single null in 0, a run of one in 1, the string in 2, a run
  // of four in 3 to 6, and a reference back to the string in 7.
  s.Header().Rec(R::e_ArraySingleString).I32(1).I32(8);
  s.Rec(R::e_ObjectNull);
  s.Rec(R::e_ObjectNullMultiple256).U8(1);
  s.Rec(R::e_BinaryObjectString).I32(2).Str("x");
  s.Rec(R::e_ObjectNullMultiple).I32(4);
  s.Rec(R::e_MemberReference).I32(2);
  s.End();
  const Graph g = Read(s.Bytes());
  const ArrayNode& a = *g.AsArray(g.Root());
  ASSERT_EQ(a.elements.size(), 8u);
  EXPECT_TRUE(a.elements[0].IsNull() && a.elements[1].IsNull() && a.elements[6].IsNull());
  EXPECT_EQ(a.elements[2].Node(), a.elements[7].Node());
}

TEST(NrbfReader, DateTimesKeepAll64Bits) {
  Graph g;
  const auto type = MakeClassType("T", {{"t", TypeRef::Primitive(PrimitiveType::e_DateTime)}});
  const NodeId n = g.AddClass(type);
  g.SetRoot(n);
  // 0xC8 starts with binary 11, so both kind bits are set and the other 62 bits hold the ticks.
  // Storing only the ticks would lose the kind.
  const DateTime ambiguousLocal{0xC8DC6D9B48E39280ull};  // kind bits 3
  g.AsClass(n)->Set("t", Value::Of(ambiguousLocal));
  const Graph back = Read(Write(g));
  EXPECT_EQ(back.AsClass(back.Root())->Find("t")->Get<DateTime>()->nRaw, ambiguousLocal.nRaw);
  EXPECT_EQ(ambiguousLocal.Kind(), DateTimeKind::e_LocalAmbiguous);
  EXPECT_EQ(DateTime::FromTicks(ambiguousLocal.Ticks(), DateTimeKind::e_LocalAmbiguous), ambiguousLocal);
}

struct Hostile {
  const char* name;
  // Writes the broken stream and marks the offset the reader must blame.
  std::function<void(Stream&)> build;
  const char* what;  // expected in the message
};

// GoogleTest finds this overload and prints the case name, where it would otherwise dump the raw
// bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

using BT = BinaryType;

// Each row pairs a broken stream with part of the expected message. Except for the empty input,
// which expects offset 0, a row calls Mark just before the byte to be blamed. That need not be
// where reading stops: for "root not in stream" it is the root id at offset 1, although the lack
// of object 9 shows only once the objects have been read.
const Hostile kHostile[] = {
    {"empty input", [](Stream&) {}, "unexpected end"},
    {"no header", [](Stream& s) { s.Mark().Library(); }, "no serialization header"},
    {"unknown version", [](Stream& s) { s.Rec(R::e_SerializedStreamHeader).I32(1).I32(-1).Mark().I32(2).I32(0); },
     "unsupported format version 2.0"},
    {"no message end", [](Stream& s) { s.Header().Library().Class(1, {}).Mark(); }, "unexpected end"},
    {"bytes after message end", [](Stream& s) { s.Header().Library().Class(1, {}).End().Mark().U8(0); },
     "1 bytes after the message end"},
    {"root not in stream", [](Stream& s) { s.Rec(R::e_SerializedStreamHeader).Mark().I32(9).I32(-1).I32(1).I32(0).Library().Class(1, {}).End(); },
     "root object 9"},
    {"duplicate id", [](Stream& s) { s.Header().Library().Class(1, {}).Mark().Class(1, {}).End(); },
     "object id 1 used twice"},
    {"id zero", [](Stream& s) { s.Header().Library().Mark().Class(0, {}).End(); }, "object id 0"},
    {"reference to a missing object",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_String}).Mark().Rec(R::e_MemberReference).I32(8).End(); },
     "reference to object 8, which is not in the stream"},
    {"reference to the wrong kind",
     [](Stream& s) {
       // The reference comes before its target, so the mismatch cannot be known until the array is
       // read, yet the error must still point at the reference.
       s.Header().Library().Class(1, {BT::e_String}).Mark().Rec(R::e_MemberReference).I32(3);
       s.Rec(R::e_ArraySinglePrimitive).I32(3).I32(0).U8(8).End();
     },
     "reference to an array where string is declared"},
    {"inline record of the wrong kind",
     [](Stream& s) {
       s.Header().Library().Class(1, {BT::e_PrimitiveArray}).Mark().Rec(R::e_BinaryObjectString).I32(3).Str("x").End();
     },
     "a string where primitive array of Int32 is declared"},
    {"class-with-id before its metadata",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_Class}).Mark().Rec(R::e_ClassWithId).I32(-2).I32(-3).End(); },
     "metadata of object -3, which has not been read"},
    {"library used before declared",
     [](Stream& s) { s.Header().Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("T").I32(0).Mark().I32(2); },
     "library 2 used before it is declared"},
    {"library declared twice", [](Stream& s) { s.Header().Library().Mark().Library(); }, "library id 2 declared twice"},
    {"bad UTF-8",
     [](Stream& s) {
       // C0 AF is an overlong two-byte form of "/" (0x2F), which UTF-8 forbids. The mark stands
       // before the length prefix, so the string as a whole is blamed.
       s.Header().Library().Class(1, {BT::e_String}).Rec(R::e_BinaryObjectString).I32(3).Mark().Str("\xC0\xAF").End();
     },
     "not valid UTF-8"},
    {"UTF-16 surrogate in UTF-8",
     [](Stream& s) {
       // ED A0 80 would decode to U+D800, half of a UTF-16 pair and not a character of its own.
       s.Header().Library().Class(1, {BT::e_String}).Rec(R::e_BinaryObjectString).I32(3).Mark().Str("\xED\xA0\x80").End();
     },
     "not valid UTF-8"},
    {"string longer than the data",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_String}).Rec(R::e_BinaryObjectString).I32(3).Mark().U8(50); },
     "runs past the end"},
    {"string length prefix too long",
     [](Stream& s) {
       s.Header().Library().Class(1, {BT::e_String}).Rec(R::e_BinaryObjectString).I32(3).Mark();
       // Four prefix bytes carry 28 bits, so a fifth may add only three more before a positive
       // int32 overflows; 0x7F adds seven.
       s.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F);
     },
     "length prefix out of range"},
    {"null run longer than the array",
     [](Stream& s) {
       // Three slots less the one null already read leaves the 2 named in the message.
       s.Header().Rec(R::e_ArraySingleObject).I32(1).I32(3).Rec(R::e_ObjectNull).Mark();
       s.Rec(R::e_ObjectNullMultiple256).U8(5).End();
     },
     "run of 5 nulls where 2 elements are left"},
    {"null run of zero",
     [](Stream& s) { s.Header().Rec(R::e_ArraySingleObject).I32(1).I32(3).Mark().Rec(R::e_ObjectNullMultiple).I32(0); },
     "run of 0 nulls"},
    {"null run inside a class",
     [](Stream& s) {
       // The run would exactly cover the two members, so the count is not the reason for the
       // refusal: runs are accepted in arrays only.
       s.Header().Library().Class(1, {BT::e_String, BT::e_String}).Mark().Rec(R::e_ObjectNullMultiple256).U8(2).End();
     },
     "run of nulls inside a class record"},
    {"primitive array longer than the data",
     [](Stream& s) { s.Header().Rec(R::e_ArraySinglePrimitive).I32(1).Mark().I32(0x7FFFFFFF).U8(8); },
     "longer than the data left"},
    {"negative array length", [](Stream& s) { s.Header().Rec(R::e_ArraySingleObject).I32(1).Mark().I32(-1); },
     "negative array length -1"},
    {"object array past the element limit",
     [](Stream& s) { s.Header().Rec(R::e_ArraySingleObject).I32(1).Mark().I32(0x7FFFFFFF).Rec(R::e_ObjectNullMultiple).I32(0x7FFFFFFF); },
     "exceeds the element limit"},
    {"rectangular array past the element limit",
     [](Stream& s) {
       // Rank 3 with a first length of 2. The second length already brings the product to
       // 4294967294, which as a signed 32-bit number would be -2, so the product must be checked
       // at each length and in a wider type.
       s.Header().Rec(R::e_BinaryArray).I32(1).U8(2).I32(3).I32(2).Mark().I32(0x7FFFFFFF).I32(0x7FFFFFFF);
     },
     "array of more elements than the element limit allows"},
    {"member count beyond the data",
     [](Stream& s) { s.Header().Library().Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("T").Mark().I32(1000000); },
     "member count 1000000 is out of range"},
    {"unknown binary type",
     [](Stream& s) {
       // Binary type codes run from 0 to 7.
       s.Header().Library().Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("T").I32(1).Str("a").Mark().U8(9);
     },
     "unknown binary type 9"},
    {"unknown primitive type",
     [](Stream& s) {
       s.Header().Library().Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("T").I32(1).Str("a").U8(0).Mark().U8(18);
     },
     "unknown primitive type 18"},
    {"unknown record at the top", [](Stream& s) { s.Header().Mark().U8(21); }, "record type 21 cannot stand at the top level"},
    {"reference at the top", [](Stream& s) { s.Header().Mark().Rec(R::e_MemberReference).I32(1); },
     "record type 9 cannot stand at the top level"},
    {"unknown record in a member",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_Object}).Mark().U8(0x2A); }, "record type 42 cannot stand here"},
    {"class record without member types",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_Object}).Mark().Rec(R::e_ClassWithMembers); },
     "record type 3 cannot stand here"},
    {"boxed primitive where a string is declared",
     [](Stream& s) { s.Header().Library().Class(1, {BT::e_String}).Mark().Rec(R::e_MemberPrimitiveTyped).U8(8).I32(1); },
     "a primitive value where string is declared"},
    {"boolean that is neither 0 nor 1",
     [](Stream& s) {
       // After the name, 0 says primitive, 1 says boolean and the int32 2 is the library, so the
       // marked byte is the member's value.
       s.Header().Library().Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("T").I32(1).Str("b").U8(0).U8(1).I32(2);
       s.Mark().U8(2);
     },
     "boolean byte 2"},
};

class HostileStream : public ::testing::TestWithParam<Hostile> {};

// Checks text and offset together, so an error raised for the wrong reason, or at the wrong place,
// does not pass. The stream must yield no graph at all, not a partial one.
TEST_P(HostileStream, FailsWithTheReasonAtTheFaultyByte) {
  Stream s;
  GetParam().build(s);
  const std::size_t nMark = s.nMark;
  const auto bytes = s.Bytes();
  const ReadResult r = TryRead(bytes);
  ASSERT_FALSE(r.graph.has_value());
  EXPECT_NE(r.strError.find(GetParam().what), std::string::npos) << r.strError;
  EXPECT_EQ(r.nErrorOffset, nMark) << r.strError;
}

// GoogleTest allows only letters, digits and underscores in these names, so "id zero" becomes
// id_zero. Names must also stay unique after the replacement.
INSTANTIATE_TEST_SUITE_P(Cases, HostileStream, ::testing::ValuesIn(kHostile), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(NrbfReader, NestingBeyondTheDepthLimitIsRefused) {
  // Value types nested inline, each the single member of the one before.
  Stream s;
  s.Header().Library();
  // Class V has a single member v, whose type is again V in library 2.
  s.Rec(R::e_ClassWithMembersAndTypes).I32(1).Str("V").I32(1).Str("v").U8(4).Str("V").I32(2).I32(2);
  // Adds 198 more levels, each using the metadata of object 1. The stream then simply stops, so
  // the depth limit must strike before the end of the data is reached; otherwise the message would
  // be a different one.
  for (int i = 2; i < 200; ++i) s.Rec(R::e_ClassWithId).I32(-i).I32(1);
  const ReadResult r = TryRead(s.Bytes(), ReadLimits{});
  EXPECT_NE(r.strError.find("nested deeper than the limit"), std::string::npos) << r.strError;
}

// Found by fuzzing: a 20-byte stream of one huge array filled by a single null run made
// the reader hold millions of elements. The element limit now keeps that small.
TEST(NrbfReader, ACheapNullRunCannotOutgrowTheElementLimit) {
  // Taken from ReadLimits, so the test follows if the default changes.
  const std::int32_t nLimit = static_cast<std::int32_t>(ReadLimits{}.nMaxElements);
  // Tries both sides of the boundary: exactly the limit is accepted and one more is refused.
  for (std::int32_t nLength : {nLimit, nLimit + 1}) {
    Stream s;
    // The stream is 32 bytes whatever nLength is: header 17, array 9, null run 5, end 1. The
    // length of the data therefore cannot serve as a bound on the element count.
    s.Header().Rec(R::e_ArraySingleObject).I32(1).I32(nLength).Rec(R::e_ObjectNullMultiple).I32(nLength).End();
    const ReadResult r = TryRead(s.Bytes());
    if (nLength == nLimit) {
      ASSERT_TRUE(r.graph.has_value()) << r.strError;
      EXPECT_EQ(r.graph->AsArray(r.graph->Root())->elements.size(), static_cast<std::size_t>(nLimit));
    } else {
      EXPECT_NE(r.strError.find("exceeds the element limit"), std::string::npos) << r.strError;
    }
  }
}

TEST(NrbfReader, StreamsAboveTheSizeLimitAreRefusedUnread) {
  const auto bytes = Fixture("new_account.bin");
  ReadLimits small;
  // One byte less than the file, so it is just over the limit; the same bytes pass below with the
  // default limits.
  small.nMaxBytes = bytes.size() - 1;
  EXPECT_NE(TryRead(bytes, small).strError.find("exceeds the limit"), std::string::npos);
  EXPECT_TRUE(TryRead(bytes).graph.has_value());
}

TEST(NrbfReader, EveryTruncationOfARealSaveFailsCleanly) {
  const auto bytes = Fixture("sample_account.bin");
  // Tries each shorter length from 0 up to one byte less than the file. The span only views the
  // front of the buffer, so nothing is copied per step.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const ReadResult r = TryRead(std::span(bytes.data(), n));
    ASSERT_FALSE(r.graph.has_value()) << "a save cut to " << n << " bytes was accepted";
    // An offset equal to n is fine, as it means the data ran out at the end; a larger one would
    // point outside the input.
    ASSERT_LE(r.nErrorOffset, n);
  }
}

}  // namespace
}  // namespace gw::nrbf
