#pragma once
// The players a store knows, each held once: the 32 bytes behind its 64-digit key,
// its row id in the database and its ranking name. Players are numbered densely from
// 0 in the order they arrived, so per-player data elsewhere is a plain array.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw::server {

class PlayerTable {
 public:
  using Key = std::array<std::uint8_t, 32>;
  // A player key as the stores write it: 64 lower-case hex digits.
  static std::optional<Key> ParseKey(std::string_view strHex);

  std::optional<std::uint32_t> Find(std::string_view strHex) const;
  std::optional<std::uint32_t> Find(const Key& key) const;
  // Appends a player that is not in the table yet; returns its number.
  std::uint32_t Add(const Key& key, std::int64_t nId);
  std::int64_t Id(std::uint32_t nPlayer) const { return m_ids[nPlayer]; }
  // Empty until a name is registered.
  std::string_view Name(std::uint32_t nPlayer) const;
  void SetName(std::uint32_t nPlayer, std::string_view strName);
  std::size_t Size() const { return m_ids.size(); }
  // Room for this many players without growing on the way (start-up).
  void Reserve(std::size_t nPlayers);
  // Gives back what growing the names left unused (the other arrays were reserved).
  void ShrinkToFit();

 private:
  void Rehash(std::size_t nSlots);
  std::size_t SlotOf(const Key& key) const;

  std::vector<Key> m_keys;
  std::vector<std::int64_t> m_ids;
  // Names one after another, each after a 2-byte length; a renamed player's old
  // name stays behind until the next start, as renames are rare.
  std::vector<std::uint32_t> m_nameAt;  // by player; 0: no name
  std::string m_names;
  // Open addressing on the key's first bytes (they are a hash already): player + 1, 0 empty.
  std::vector<std::uint32_t> m_slots;
};

}  // namespace gw::server
