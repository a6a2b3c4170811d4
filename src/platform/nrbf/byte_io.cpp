/*
 * Turns primitive values and strings into little-endian bytes and back. ByteWriter appends to a
 * growing buffer; ByteReader moves m_nPos through a span it does not own, so the bytes must
 * outlive it. Primitives carry no type tag, so the caller has to ask for the same types in the
 * same order as they were written. The reader checks lengths, ranges and encoding as it goes and
 * throws ParseError with an offset at the first problem.
 */
#include "platform/nrbf/byte_io.h"

#include <cstring>

#include "platform/nrbf/reader.h"

namespace gw::nrbf {

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t nLen;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      nLen = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      nLen = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      nLen = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Since i < n the subtraction cannot wrap, and the check keeps the loop below from reading
    // past the end of a cut-off sequence.
    if (n - i < nLen) return false;
    for (std::size_t k = 1; k < nLen; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Well-formed bits are not enough. C0 80 decodes to 0, below the two-byte minimum of 0x80, so
    // this overlong form is refused; ED A0 80 decodes to the surrogate 0xD800 and is refused as
    // well.
    if (cp < kMin[nLen] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += nLen;
  }
  return true;
}

void ByteWriter::Raw(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  m_bytes.insert(m_bytes.end(), b, b + n);
}

void ByteWriter::I32(std::int32_t n) {
  // Shifting the unsigned form avoids sign extension: -2 is written as FE FF FF FF.
  const auto u = static_cast<std::uint32_t>(n);
  for (int k = 0; k < 4; ++k) U8(static_cast<std::uint8_t>(u >> (8 * k)));
}

void ByteWriter::U64(std::uint64_t n) {
  for (int k = 0; k < 8; ++k) U8(static_cast<std::uint8_t>(n >> (8 * k)));
}

// The length in bytes goes first, seven bits at a time from the low end, with the high bit set
// while more follow. 300 gives 44 with the flag, AC, then 300 >> 7 = 2, so AC 02. The loop tests
// at its end so that an empty string still writes one 0 byte.
void ByteWriter::String(std::string_view str) {
  auto n = static_cast<std::uint32_t>(str.size());
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    U8(b);
  } while (n);
  Raw(str.data(), str.size());
}

namespace {

// One 16-bit unit needs at most three bytes: 0x20AC becomes E2 82 AC.
void PutUtf8(ByteWriter& out, char16_t c) {
  const auto cp = static_cast<std::uint32_t>(c);
  if (cp < 0x80) {
    out.U8(static_cast<std::uint8_t>(cp));
  } else if (cp < 0x800) {
    out.U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
    out.U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out.U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
    out.U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out.U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  }
}

template <class T>
std::uint64_t Bits(T v) {
  std::uint64_t u = 0;
  // memcpy takes the bit pattern without converting the number or breaking aliasing rules. On a
  // little-endian host a narrow value lands in the low bytes of u, which are the ones le() writes.
  std::memcpy(&u, &v, sizeof v);
  return u;
}

}  // namespace

// Char and Decimal vary in length; the other types have a fixed width, which must match the one
// ByteReader::Primitive() reads.
void ByteWriter::Primitive(const PrimitiveValue& value) {
  auto le = [this](std::uint64_t u, int nBytes) {
    for (int k = 0; k < nBytes; ++k) U8(static_cast<std::uint8_t>(u >> (8 * k)));
  };
  switch (TypeOf(value)) {
    case PrimitiveType::e_Boolean: U8(std::get<bool>(value) ? 1 : 0); break;
    case PrimitiveType::e_Byte: U8(std::get<std::uint8_t>(value)); break;
    case PrimitiveType::e_Char: PutUtf8(*this, std::get<char16_t>(value)); break;
    case PrimitiveType::e_Decimal: String(std::get<Decimal>(value).strText); break;
    case PrimitiveType::e_Double: le(Bits(std::get<double>(value)), 8); break;
    case PrimitiveType::e_Int16: le(Bits(std::get<std::int16_t>(value)), 2); break;
    case PrimitiveType::e_Int32: le(Bits(std::get<std::int32_t>(value)), 4); break;
    case PrimitiveType::e_Int64: le(Bits(std::get<std::int64_t>(value)), 8); break;
    case PrimitiveType::e_SByte: le(Bits(std::get<std::int8_t>(value)), 1); break;
    case PrimitiveType::e_Single: le(Bits(std::get<float>(value)), 4); break;
    case PrimitiveType::e_TimeSpan: le(Bits(std::get<TimeSpan>(value).nTicks), 8); break;
    case PrimitiveType::e_DateTime: le(std::get<DateTime>(value).nRaw, 8); break;
    case PrimitiveType::e_UInt16: le(std::get<std::uint16_t>(value), 2); break;
    case PrimitiveType::e_UInt32: le(std::get<std::uint32_t>(value), 4); break;
    case PrimitiveType::e_UInt64: le(std::get<std::uint64_t>(value), 8); break;
  }
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t nMaxStringBytes)
    : m_bytes(bytes), m_nMaxStringBytes(nMaxStringBytes) {}

void ByteReader::Fail(std::size_t nOffset, const std::string& strWhat) const { throw ParseError(nOffset, strWhat); }

// Called before bytes are taken, so the fixed-width reads leave m_nPos where it was when they
// fail.
void ByteReader::Need(std::size_t n) const {
  if (Left() < n) Fail(m_nPos, "unexpected end of data (" + std::to_string(n) + " more bytes needed)");
}

std::uint8_t ByteReader::U8() {
  Need(1);
  return m_bytes[m_nPos++];
}

std::int32_t ByteReader::I32() {
  Need(4);
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(m_bytes[m_nPos + k]) << (8 * k);
  m_nPos += 4;
  return static_cast<std::int32_t>(u);
}

std::uint64_t ByteReader::U64() {
  Need(8);
  std::uint64_t u = 0;
  for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(m_bytes[m_nPos + k]) << (8 * k);
  m_nPos += 8;
  return u;
}

std::string ByteReader::String() {
  const std::size_t nStart = m_nPos;
  std::uint32_t nLen = 0;
  for (int k = 0;; ++k) {
    const std::uint8_t b = U8();
    // The fifth byte supplies bits 28 and up, and only its low three may be set. That caps the
    // length at 2^31 - 1, and because the mask includes the continuation bit, it also rules out a
    // sixth byte.
    if (k == 4 && (b & 0xF8)) Fail(nStart, "string length prefix out of range");
    nLen |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
    if (!(b & 0x80)) break;
  }
  // Both length checks come before the copy, so a false prefix cannot cause a huge allocation. The
  // offset reported is that of the prefix, not of the text.
  if (nLen > m_nMaxStringBytes) Fail(nStart, "string of " + std::to_string(nLen) + " bytes exceeds the limit");
  if (nLen > Left()) Fail(nStart, "string of " + std::to_string(nLen) + " bytes runs past the end");
  std::string str(reinterpret_cast<const char*>(m_bytes.data() + m_nPos), nLen);
  if (!IsValidUtf8(str)) Fail(nStart, "string is not valid UTF-8");
  m_nPos += nLen;
  return str;
}

namespace {

template <class T>
T FromBits(std::uint64_t u) {
  T v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

}  // namespace

// Failed value checks report nStart, the first byte of the value; running out of data reports the
// position reached.
PrimitiveValue ByteReader::Primitive(PrimitiveType eType) {
  const std::size_t nStart = m_nPos;
  auto le = [this](int nBytes) {
    Need(static_cast<std::size_t>(nBytes));
    std::uint64_t u = 0;
    for (int k = 0; k < nBytes; ++k) u |= static_cast<std::uint64_t>(m_bytes[m_nPos + k]) << (8 * k);
    m_nPos += static_cast<std::size_t>(nBytes);
    return u;
  };
  switch (eType) {
    case PrimitiveType::e_Boolean: {
      const std::uint8_t b = U8();
      if (b > 1) Fail(nStart, "boolean byte " + std::to_string(b) + " is neither 0 nor 1");
      return b == 1;
    }
    case PrimitiveType::e_Byte: return U8();
    case PrimitiveType::e_Char: {
      // One UTF-8 sequence of a character in the basic plane.
      const std::uint8_t b0 = U8();
      // The lead byte gives the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3. Four-byte leads stand for
      // characters that do not fit a char16_t, so they get 0 and fail like a stray continuation
      // byte.
      std::size_t nLen = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 0;
      if (nLen == 0) Fail(nStart, "char is not a UTF-8 sequence of a basic-plane character");
      // Covers the unchecked indexing in the loop below.
      Need(nLen - 1);
      std::string seq(1, static_cast<char>(b0));
      for (std::size_t k = 1; k < nLen; ++k) seq.push_back(static_cast<char>(m_bytes[m_nPos++]));
      if (!IsValidUtf8(seq)) Fail(nStart, "char is not valid UTF-8");
      // The sequence is known to be valid here, so the bits can be joined without further tests.
      // E2 82 AC starts as 2, grows to 0x82 and ends as 0x20AC.
      std::uint32_t cp = nLen == 1 ? b0 : nLen == 2 ? (b0 & 0x1F) : (b0 & 0x0F);
      for (std::size_t k = 1; k < nLen; ++k) cp = (cp << 6) | (static_cast<unsigned char>(seq[k]) & 0x3F);
      return static_cast<char16_t>(cp);
    }
    case PrimitiveType::e_Decimal: return Decimal{String()};
    case PrimitiveType::e_Double: return FromBits<double>(le(8));
    // le() fills the upper bytes with zeros; narrowing to the signed type brings the sign back, so
    // FE FF reads as 0xFFFE and then -2.
    case PrimitiveType::e_Int16: return static_cast<std::int16_t>(le(2));
    case PrimitiveType::e_Int32: return static_cast<std::int32_t>(le(4));
    case PrimitiveType::e_Int64: return static_cast<std::int64_t>(le(8));
    case PrimitiveType::e_SByte: return static_cast<std::int8_t>(le(1));
    case PrimitiveType::e_Single: return FromBits<float>(le(4));
    case PrimitiveType::e_TimeSpan: return TimeSpan{static_cast<std::int64_t>(le(8))};
    case PrimitiveType::e_DateTime: return DateTime{le(8)};
    case PrimitiveType::e_UInt16: return static_cast<std::uint16_t>(le(2));
    case PrimitiveType::e_UInt32: return static_cast<std::uint32_t>(le(4));
    case PrimitiveType::e_UInt64: return le(8);
  }
  // Reached when eType is none of the listed values; Fail() throws, so no value is returned.
  Fail(nStart, "unknown primitive type");
}

}  // namespace gw::nrbf
