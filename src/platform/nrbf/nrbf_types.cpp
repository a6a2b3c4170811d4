/*
 * Implements the value types shared by the graph and the reader: packing of date-times, the
 * mapping between variant alternatives, type codes and sizes, and the making and comparing of
 * class metadata. A PrimitiveValue carries no type code of its own; TypeOf derives it from the
 * alternative held. The Make functions fill in a ClassType and return it as pointer to const, so
 * that many instances can share one description.
 */
#include "platform/nrbf/nrbf_types.h"

namespace gw::nrbf {

namespace {
// The low 62 bits set; the two bits above them hold the kind.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
}

// Masking keeps the ticks out of the kind bits. A negative count loses its top two bits and does
// not come back: -1 reads back as 2^62 - 1.
DateTime DateTime::FromTicks(std::int64_t nTicks, DateTimeKind eKind) {
  return DateTime{(static_cast<std::uint64_t>(nTicks) & kTicksMask) |
                  (static_cast<std::uint64_t>(eKind) << 62)};
}

std::int64_t DateTime::Ticks() const { return static_cast<std::int64_t>(nRaw & kTicksMask); }

// The shift leaves 0 to 3, and each of these is a DateTimeKind.
DateTimeKind DateTime::Kind() const { return static_cast<DateTimeKind>(nRaw >> 62); }

PrimitiveType TypeOf(const PrimitiveValue& value) {
  // Must follow the order of the alternatives in PrimitiveValue. A DateTime, for example, is
  // alternative 11, and entry 11 here is e_DateTime.
  static constexpr PrimitiveType kByIndex[] = {
      PrimitiveType::e_Boolean, PrimitiveType::e_Byte,   PrimitiveType::e_Char,     PrimitiveType::e_Decimal,
      PrimitiveType::e_Double,  PrimitiveType::e_Int16,  PrimitiveType::e_Int32,    PrimitiveType::e_Int64,
      PrimitiveType::e_SByte,   PrimitiveType::e_Single, PrimitiveType::e_TimeSpan, PrimitiveType::e_DateTime,
      PrimitiveType::e_UInt16,  PrimitiveType::e_UInt32, PrimitiveType::e_UInt64,
  };
  // Catches an alternative added without an entry here, but only by count: two swapped entries
  // would still compile.
  static_assert(std::size(kByIndex) == std::variant_size_v<PrimitiveValue>);
  return kByIndex[value.index()];
}

std::size_t FixedSizeOf(PrimitiveType eType) {
  switch (eType) {
    case PrimitiveType::e_Boolean:
    case PrimitiveType::e_Byte:
    case PrimitiveType::e_SByte:
      return 1;
    case PrimitiveType::e_Int16:
    case PrimitiveType::e_UInt16:
      return 2;
    case PrimitiveType::e_Int32:
    case PrimitiveType::e_UInt32:
    case PrimitiveType::e_Single:
      return 4;
    case PrimitiveType::e_Int64:
    case PrimitiveType::e_UInt64:
    case PrimitiveType::e_Double:
    case PrimitiveType::e_TimeSpan:
    case PrimitiveType::e_DateTime:
      return 8;
    // The length depends on the value, so a caller that divides by the size has to handle 0 first.
    case PrimitiveType::e_Char:
    case PrimitiveType::e_Decimal:
      return 0;
  }
  return 0;
}

// Code 4 is the gap between e_Char and e_Decimal. Every code that passes is an enumerator, so the
// byte can be cast afterwards.
bool IsValidPrimitiveType(std::uint8_t nCode) { return nCode >= 1 && nCode <= 16 && nCode != 4; }

const char* NameOf(PrimitiveType eType) {
  switch (eType) {
    case PrimitiveType::e_Boolean: return "Boolean";
    case PrimitiveType::e_Byte: return "Byte";
    case PrimitiveType::e_Char: return "Char";
    case PrimitiveType::e_Decimal: return "Decimal";
    case PrimitiveType::e_Double: return "Double";
    case PrimitiveType::e_Int16: return "Int16";
    case PrimitiveType::e_Int32: return "Int32";
    case PrimitiveType::e_Int64: return "Int64";
    case PrimitiveType::e_SByte: return "SByte";
    case PrimitiveType::e_Single: return "Single";
    case PrimitiveType::e_TimeSpan: return "TimeSpan";
    case PrimitiveType::e_DateTime: return "DateTime";
    case PrimitiveType::e_UInt16: return "UInt16";
    case PrimitiveType::e_UInt32: return "UInt32";
    case PrimitiveType::e_UInt64: return "UInt64";
  }
  return "?";
}

const char* NameOf(BinaryType eType) {
  switch (eType) {
    case BinaryType::e_Primitive: return "primitive";
    case BinaryType::e_String: return "string";
    case BinaryType::e_Object: return "object";
    case BinaryType::e_SystemClass: return "system class";
    case BinaryType::e_Class: return "class";
    case BinaryType::e_ObjectArray: return "object array";
    case BinaryType::e_StringArray: return "string array";
    case BinaryType::e_PrimitiveArray: return "primitive array";
  }
  return "?";
}

// Kinds that have no primitive type are given e_Int32, the field's default. Equality compares all
// fields, so a different filler would make equal types differ.
TypeRef TypeRef::Primitive(PrimitiveType eType) { return {BinaryType::e_Primitive, eType, {}, {}}; }
TypeRef TypeRef::String() { return {BinaryType::e_String, PrimitiveType::e_Int32, {}, {}}; }
TypeRef TypeRef::Object() { return {BinaryType::e_Object, PrimitiveType::e_Int32, {}, {}}; }
TypeRef TypeRef::SystemClass(std::string strTypeName) {
  return {BinaryType::e_SystemClass, PrimitiveType::e_Int32, std::move(strTypeName), {}};
}
TypeRef TypeRef::Class(std::string strTypeName, std::string strLibrary) {
  return {BinaryType::e_Class, PrimitiveType::e_Int32, std::move(strTypeName), std::move(strLibrary)};
}
TypeRef TypeRef::ObjectArray() { return {BinaryType::e_ObjectArray, PrimitiveType::e_Int32, {}, {}}; }
TypeRef TypeRef::StringArray() { return {BinaryType::e_StringArray, PrimitiveType::e_Int32, {}, {}}; }
TypeRef TypeRef::PrimitiveArray(PrimitiveType eType) { return {BinaryType::e_PrimitiveArray, eType, {}, {}}; }

// Exact, case-sensitive match; with duplicate names the first one wins.
int ClassType::FindMember(std::string_view strMember) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].strName == strMember) return static_cast<int>(i);
  }
  return -1;
}

// Member order counts: the same members in another order are different metadata, because values
// are stored by position.
bool ClassType::SameMetadata(const ClassType& other) const {
  return strName == other.strName && strLibrary == other.strLibrary && bSystem == other.bSystem &&
         members == other.members;
}

ClassTypePtr MakeClassType(std::string strName, std::vector<MemberInfo> members, std::string strLibrary) {
  auto type = std::make_shared<ClassType>();
  type->strName = std::move(strName);
  type->strLibrary = std::move(strLibrary);
  type->members = std::move(members);
  return type;
}

// strLibrary stays empty, and bSystem tells such a class from one declared with a library.
ClassTypePtr MakeSystemClassType(std::string strName, std::vector<MemberInfo> members) {
  auto type = std::make_shared<ClassType>();
  type->strName = std::move(strName);
  type->bSystem = true;
  type->members = std::move(members);
  return type;
}

}  // namespace gw::nrbf
