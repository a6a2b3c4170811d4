#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// Building blocks of an MS-NRBF object graph: primitive values, the binary types that
// member lists declare, and class metadata.
namespace gw::nrbf {

// The library record our own classes are declared in.
inline constexpr const char* kGravewickLibrary =
    "Gravewick, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class PrimitiveType : std::uint8_t {
  e_Boolean = 1,
  e_Byte = 2,
  e_Char = 3,
  e_Decimal = 5,
  e_Double = 6,
  e_Int16 = 7,
  e_Int32 = 8,
  e_Int64 = 9,
  e_SByte = 10,
  e_Single = 11,
  e_TimeSpan = 12,
  e_DateTime = 13,
  e_UInt16 = 14,
  e_UInt32 = 15,
  e_UInt64 = 16,
};

// How a member list (or an array's element type) declares a member.
enum class BinaryType : std::uint8_t {
  e_Primitive = 0,
  e_String = 1,
  e_Object = 2,
  e_SystemClass = 3,
  e_Class = 4,
  e_ObjectArray = 5,
  e_StringArray = 6,
  e_PrimitiveArray = 7,
};

enum class DateTimeKind : std::uint8_t { e_Unspecified = 0, e_Utc = 1, e_Local = 2, e_LocalAmbiguous = 3 };

// A date-time exactly as stored: low 62 bits ticks (100 ns since 0001-01-01), top two
// bits the kind. All 64 bits survive a round trip.
struct DateTime {
  std::uint64_t nRaw = 0;

  static DateTime FromTicks(std::int64_t nTicks, DateTimeKind eKind);
  std::int64_t Ticks() const;
  DateTimeKind Kind() const;
  bool operator==(const DateTime&) const = default;
};

struct TimeSpan {
  std::int64_t nTicks = 0;
  bool operator==(const TimeSpan&) const = default;
};

// A decimal travels as its invariant text ("12.50"); we keep the text as read.
struct Decimal {
  std::string strText;
  bool operator==(const Decimal&) const = default;
};

// One primitive value; the alternative decides its PrimitiveType.
using PrimitiveValue = std::variant<bool, std::uint8_t, char16_t, Decimal, double, std::int16_t, std::int32_t,
                                    std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t,
                                    std::uint32_t, std::uint64_t>;

PrimitiveType TypeOf(const PrimitiveValue& value);
// Size in bytes of a fixed-size primitive, 0 for the variable-size ones (char, decimal).
std::size_t FixedSizeOf(PrimitiveType eType);
bool IsValidPrimitiveType(std::uint8_t nCode);
const char* NameOf(PrimitiveType eType);
const char* NameOf(BinaryType eType);

// A declared type: the binary type plus its additional info.
struct TypeRef {
  BinaryType eBinary = BinaryType::e_Object;
  PrimitiveType ePrimitive = PrimitiveType::e_Int32;  // for e_Primitive and e_PrimitiveArray
  std::string strTypeName;                             // for e_SystemClass and e_Class
  std::string strLibrary;                              // for e_Class

  static TypeRef Primitive(PrimitiveType eType);
  static TypeRef String();
  static TypeRef Object();
  static TypeRef SystemClass(std::string strTypeName);
  static TypeRef Class(std::string strTypeName, std::string strLibrary = kGravewickLibrary);
  static TypeRef ObjectArray();
  static TypeRef StringArray();
  static TypeRef PrimitiveArray(PrimitiveType eType);
  bool operator==(const TypeRef&) const = default;
};

struct MemberInfo {
  std::string strName;
  TypeRef type;
  bool operator==(const MemberInfo&) const = default;
};

// Metadata of one class: name, library (empty for a system class) and members in order.
struct ClassType {
  std::string strName;
  std::string strLibrary;
  bool bSystem = false;
  std::vector<MemberInfo> members;

  // Index of the member with this name, or -1.
  int FindMember(std::string_view strMember) const;
  bool SameMetadata(const ClassType& other) const;
};

using ClassTypePtr = std::shared_ptr<const ClassType>;

ClassTypePtr MakeClassType(std::string strName, std::vector<MemberInfo> members,
                           std::string strLibrary = kGravewickLibrary);
ClassTypePtr MakeSystemClassType(std::string strName, std::vector<MemberInfo> members);

}  // namespace gw::nrbf
