#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/nrbf_types.h"

// Little-endian primitives and length-prefixed strings, the lowest layer of the format.
namespace gw::nrbf {

enum class RecordType : std::uint8_t {
  e_SerializedStreamHeader = 0,
  e_ClassWithId = 1,
  e_SystemClassWithMembers = 2,
  e_ClassWithMembers = 3,
  e_SystemClassWithMembersAndTypes = 4,
  e_ClassWithMembersAndTypes = 5,
  e_BinaryObjectString = 6,
  e_BinaryArray = 7,
  e_MemberPrimitiveTyped = 8,
  e_MemberReference = 9,
  e_ObjectNull = 10,
  e_MessageEnd = 11,
  e_BinaryLibrary = 12,
  e_ObjectNullMultiple256 = 13,
  e_ObjectNullMultiple = 14,
  e_ArraySinglePrimitive = 15,
  e_ArraySingleObject = 16,
  e_ArraySingleString = 17,
};

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

class ByteWriter {
 public:
  void U8(std::uint8_t n) { m_bytes.push_back(n); }
  void Record(RecordType e) { U8(static_cast<std::uint8_t>(e)); }
  void I32(std::int32_t n);
  void U64(std::uint64_t n);
  // Length (7 bits a byte, low first) then the UTF-8 bytes.
  void String(std::string_view str);
  void Primitive(const PrimitiveValue& value);
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  void Raw(const void* p, std::size_t n);
  std::vector<std::uint8_t> m_bytes;
};

// Reads from an untrusted buffer; every read that would pass the end throws ParseError
// naming the offset it started at.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::size_t nMaxStringBytes);
  std::size_t Offset() const { return m_nPos; }
  std::size_t Left() const { return m_bytes.size() - m_nPos; }
  bool AtEnd() const { return m_nPos == m_bytes.size(); }

  std::uint8_t U8();
  std::int32_t I32();
  std::uint64_t U64();
  std::string String();
  PrimitiveValue Primitive(PrimitiveType eType);
  [[noreturn]] void Fail(std::size_t nOffset, const std::string& strWhat) const;

 private:
  void Need(std::size_t n) const;
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_nPos = 0;
  std::size_t m_nMaxStringBytes;
};

}  // namespace gw::nrbf
