/*
 * Finds a player's number from its key, then the row id and name from that number. Add appends to
 * the per-player arrays together, so one number indexes them all, and enters it in m_slots, which
 * Rehash can rebuild from m_keys whenever it must grow. Names lie apart in one string, reached
 * through an offset. No method here takes a lock, so a caller that adds or renames while others
 * read has to keep them apart.
 */
#include "server/player_table.h"

#include <algorithm>
#include <cstring>

#include "server/huge_pages.h"

namespace gw::server {

namespace {

// Digit values by byte, -1 for anything else: a table, since random digits defeat
// the branch predictor and a million keys are parsed at every start.
struct HexDigits {
  std::array<std::int8_t, 256> value{};
  HexDigits() {
    value.fill(-1);
    for (int c = 0; c < 10; ++c) value[static_cast<std::size_t>('0' + c)] = static_cast<std::int8_t>(c);
    for (int c = 0; c < 6; ++c) value[static_cast<std::size_t>('a' + c)] = static_cast<std::int8_t>(10 + c);
  }
};
const HexDigits HEX;

}  // namespace

std::optional<PlayerTable::Key> PlayerTable::ParseKey(std::string_view strHex) {
  Key key{};
  if (strHex.size() != 2 * key.size()) return std::nullopt;
  int bad = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    int hi = HEX.value[static_cast<unsigned char>(strHex[2 * i])];
    int lo = HEX.value[static_cast<unsigned char>(strHex[2 * i + 1])];
    // A -1 from the table sets the sign bit of bad and later digits cannot clear it, so one test
    // after the loop covers all 64. Upper-case digits count as bad.
    bad |= hi | lo;
    key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  if (bad < 0) return std::nullopt;
  return key;
}

std::size_t PlayerTable::SlotOf(const Key& key) const {
  std::uint64_t h = 0;
  std::memcpy(&h, key.data(), sizeof h);
  // The mask acts as a remainder because slot counts are powers of two.
  return static_cast<std::size_t>(h) & (m_slots.size() - 1);
}

std::optional<std::uint32_t> PlayerTable::Find(std::string_view strHex) const {
  auto key = ParseKey(strHex);
  if (!key) return std::nullopt;
  return Find(*key);
}

std::optional<std::uint32_t> PlayerTable::Find(const Key& key) const {
  if (m_slots.empty()) return std::nullopt;
  // The probe ends because Add and Reserve leave at least half the slots empty.
  for (std::size_t s = SlotOf(key);; s = (s + 1) & (m_slots.size() - 1)) {
    std::uint32_t v = m_slots[s];
    if (v == 0) return std::nullopt;
    if (m_keys[v - 1] == key) return v - 1;
  }
}

void PlayerTable::Rehash(std::size_t nSlots) {
  std::vector<std::uint32_t> slots;
  ReserveHuge(slots, nSlots);
  slots.resize(nSlots, 0);
  // Swapped in before the loop, since SlotOf masks with the size of m_slots.
  m_slots.swap(slots);
  for (std::size_t p = 0; p < m_keys.size(); ++p) {
    std::size_t s = SlotOf(m_keys[p]);
    while (m_slots[s] != 0) s = (s + 1) & (nSlots - 1);
    m_slots[s] = static_cast<std::uint32_t>(p + 1);
  }
}

void PlayerTable::Reserve(std::size_t nPlayers) {
  if (nPlayers <= m_keys.capacity()) return;
  ReserveHuge(m_keys, nPlayers);
  ReserveHuge(m_ids, nPlayers);
  ReserveHuge(m_nameAt, nPlayers);
  // For 1,000,000 players this stops at 2,097,152 slots.
  std::size_t slots = 1024;
  while (slots < 2 * nPlayers) slots *= 2;
  if (slots > m_slots.size()) Rehash(slots);
}

void PlayerTable::ShrinkToFit() { m_names.shrink_to_fit(); }

std::uint32_t PlayerTable::Add(const Key& key, std::int64_t nId) {
  // At most half full, so a miss ends after a probe or two.
  if (2 * (m_keys.size() + 1) > m_slots.size()) Rehash(std::max<std::size_t>(1024, 2 * m_slots.size()));
  const auto player = static_cast<std::uint32_t>(m_keys.size());
  // Appended after any rehash: otherwise Rehash would enter the key and the probe below would
  // enter it again.
  m_keys.push_back(key);
  m_ids.push_back(nId);
  m_nameAt.push_back(0);
  std::size_t s = SlotOf(key);
  while (m_slots[s] != 0) s = (s + 1) & (m_slots.size() - 1);
  m_slots[s] = player + 1;
  return player;
}

// The view points into m_names, so it holds only until SetName or ShrinkToFit moves that string.
std::string_view PlayerTable::Name(std::uint32_t nPlayer) const {
  std::uint32_t at = m_nameAt[nPlayer];
  if (at == 0) return {};
  std::size_t length = static_cast<unsigned char>(m_names[at]) | static_cast<std::size_t>(static_cast<unsigned char>(m_names[at + 1])) << 8;
  return std::string_view(m_names).substr(at + 2, length);
}

void PlayerTable::SetName(std::uint32_t nPlayer, std::string_view strName) {
  if (m_names.empty()) m_names.push_back('\0');  // offset 0 means "no name"
  strName = strName.substr(0, 0xffff);
  m_nameAt[nPlayer] = static_cast<std::uint32_t>(m_names.size());
  // Low byte first, as Name reads it: a length of 300 is stored as 44, then 1.
  m_names.push_back(static_cast<char>(strName.size() & 0xff));
  m_names.push_back(static_cast<char>(strName.size() >> 8));
  m_names.append(strName);
}

}  // namespace gw::server
