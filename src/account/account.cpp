/*
 * Builds a new account and keeps the rules for its purse, stamina, character slots and
 * inventories. A purse operation decodes the stored text, works in 64 bits, limits the result and
 * encodes it again, so the text is the only copy of the amount. Inventories are fixed arrays in
 * which id 0 marks a free entry; an addition fills the first free one and then sorts, so indexes
 * and references to entries may not mean the same entry afterwards. The device language is shared
 * by the whole process and is read once, when an account is constructed.
 */
#include "account/account.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "data/item_data.h"
#include "data/weapon_data.h"
#include "platform/encoding/base64.h"
#include "platform/encoding/number_format.h"

namespace gw {
namespace {

std::atomic<int32_t> g_deviceLanguage{static_cast<int32_t>(SystemLanguage::Unknown)};

// Held as 64-bit values because std::clamp needs its three arguments to be of one type.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

int64_t ClampToInt32(int64_t v) { return std::clamp(v, kInt32Min, kInt32Max); }

// a + b without signed overflow: the result saturates at the 64-bit limits.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  // The builtin reports overflow instead of causing it. A sum can only pass the upper limit when b
  // is positive, so the sign of b tells which limit to return.
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

// Not written as adding -b, because negating the lowest 64-bit value would itself overflow. Here a
// negative b pushes the result upwards, so the test is the reverse of the one in SaturatingAdd.
int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

int32_t Amount(const std::string& encoded) {
  // Only amounts written by the purse operations are ever stored; the save reader rejects
  // files with anything else, so an unreadable amount here means 0.
  return Account::DecodeAmount(encoded).value_or(0);
}

// The stable exchange sort of the inventory: passes over neighbouring pairs, swapping only
// when the first id is larger, so equal ids (empty entries) keep their order.
template <class Entry, size_t N> void ExchangeSortById(std::array<Entry, N>& entries) {
  // A large id travels to its place in one pass, but an empty entry moves only one place left per
  // pass: 1901, 1951, 0 becomes 1901, 0, 1951 and then 0, 1901, 1951. Writing pass + 1 < N avoids
  // the wrap of N - 1 for an empty array.
  for (size_t pass = 0; pass + 1 < N; ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < N; ++i) {
      if (entries[i].nID > entries[i + 1].nID) {
        std::swap(entries[i], entries[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;  // already in order: the remaining passes would change nothing
  }
}

}  // namespace

// Index 0 belongs to level 1. A list shorter than MAX_LEVEL would still compile and leave zeros at
// the end.
const std::array<int32_t, Character::MAX_LEVEL>& Account::ExperienceTable() {
  static const std::array<int32_t, Character::MAX_LEVEL> table = {
      500,     1500,    3750,    7875,    14175,   22680,   32886,   44396,   57715,   72144,
      90180,   112725,  141006,  176232,  220265,  275307,  344108,  430110,  537613,  671992,
      839964,  1049903, 1312387, 1640459, 2050549, 2563616, 3203926, 3902360, 4663653, 5493463};
  return table;
}

void Account::SetDeviceLanguage(SystemLanguage eLanguage) { g_deviceLanguage = static_cast<int32_t>(eLanguage); }
SystemLanguage Account::DeviceLanguage() { return static_cast<SystemLanguage>(g_deviceLanguage.load()); }

Account::Account() {
  // The account carries its own copy, which is saved with it and is what GetMaxExp reads.
  m_nMaxExp = ExperienceTable();
  m_bOpenCharacter[0] = true;
  // SelectedCharacterId computes ids by the same rule, 1001 plus the slot, so the two must change
  // together.
  for (size_t i = 0; i < m_Player.size(); ++i) m_Player[i] = Player(1001 + static_cast<int32_t>(i));
  // Each starting weapon is recorded twice, here and in the first character's m_EquipWeapon, with
  // the same id, level, slot and durability.
  m_InventoryWeapons[0] = InventoryWeapons{1901, 1, true, false, 0, 30, 0, 1001};
  m_InventoryWeapons[1] = InventoryWeapons{1951, 1, true, false, 1, 40, 0, 1001};
  m_Player[0].m_EquipWeapon[0] = EquipedWeapons{1901, 1, 30};
  m_Player[0].m_EquipWeapon[1] = EquipedWeapons{1951, 1, 40};
  m_eLanguageOption = DeviceLanguage();
}

int Account::SelectedSlot() const {
  return m_nCharSelectSlot >= 0 && m_nCharSelectSlot < Character::MAX_CHARACTER ? m_nCharSelectSlot : 0;
}

Player& Account::GetPlayer() { return GetPlayer(m_nCharSelectSlot); }

Player& Account::GetPlayer(int nSlot) {
  if (nSlot < 0 || nSlot >= Character::MAX_CHARACTER) nSlot = 0;
  return m_Player[static_cast<size_t>(nSlot)];
}

const Player& Account::GetPlayer(int nSlot) const {
  if (nSlot < 0 || nSlot >= Character::MAX_CHARACTER) nSlot = 0;
  return m_Player[static_cast<size_t>(nSlot)];
}

int32_t Account::GetMaxExp(int nLevel) const {
  if (nLevel < 1 || nLevel > Character::MAX_LEVEL) return 0;
  return m_nMaxExp[static_cast<size_t>(nLevel - 1)];
}

void Account::SetLocation(const std::string& strLoc) { m_strLoc = Base64Encoding(strLoc); }

// A location never set reads as "0", but stored text that cannot be decoded reads as empty.
std::string Account::GetLocation() const {
  if (!m_strLoc || m_strLoc->empty()) return "0";
  return Base64Decoding(*m_strLoc).value_or(std::string());
}

std::string Account::Base64Encoding(const std::string& text) { return Base64Encode(text); }

std::optional<std::string> Account::Base64Decoding(const std::string& text) { return Base64Decode(text); }

std::optional<int32_t> Account::DecodeAmount(const std::string& text) {
  // A bare "0" is taken before decoding because a single character is not complete Base64.
  if (text.empty() || text == "0") return 0;
  const auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  return ParseInt32(*bytes);
}

// 500 becomes "NTAw". The range is not checked here, so callers limit the amount to 32 bits first,
// as DecodeAmount reads no more than that.
std::string Account::EncodeAmount(int64_t amount) { return Base64Encode(std::to_string(amount)); }

int32_t Account::GetGold() const { return Amount(m_strGold); }
// Only the top is capped: 999990 plus 50 is stored as 1000000. The floor at 0 is in RemoveGold.
void Account::SetGold(int64_t n) { m_strGold = EncodeAmount(ClampToInt32(std::min(n, MAX_GOLD))); }
void Account::AddGold(int64_t n) { SetGold(SaturatingAdd(GetGold(), n)); }
void Account::RemoveGold(int64_t n) {
  const int64_t left = SaturatingSub(GetGold(), n);
  m_strGold = EncodeAmount(left < 1 ? 0 : ClampToInt32(left));
}

int32_t Account::GetCash() const { return Amount(m_strCash); }
void Account::SetCash(int32_t n) { m_strCash = EncodeAmount(n); }
// Cash has no cap of its own. Two 32-bit numbers always fit in a 64-bit sum, so the saturating
// helpers that gold needs are not used.
void Account::AddCash(int32_t n) { m_strCash = EncodeAmount(ClampToInt32(int64_t{GetCash()} + n)); }
void Account::RemoveCash(int32_t n) {
  const int64_t left = int64_t{GetCash()} - n;
  m_strCash = EncodeAmount(left <= 0 ? 0 : ClampToInt32(left));
}

int32_t Account::GetFreeCash() const { return Amount(m_strFreeCash); }
void Account::SetFreeCash(int32_t n) { m_strFreeCash = EncodeAmount(std::min<int64_t>(n, MAX_FREE_CASH)); }
void Account::AddFreeCash(int32_t n) {
  // The cap bounds the top, so the clamp matters for a negative n that would take the sum below
  // the 32-bit range.
  m_strFreeCash = EncodeAmount(ClampToInt32(std::min<int64_t>(int64_t{GetFreeCash()} + n, MAX_FREE_CASH)));
}
void Account::RemoveFreeCash(int32_t n) {
  const int64_t left = int64_t{GetFreeCash()} - n;
  m_strFreeCash = EncodeAmount(left <= 0 ? 0 : ClampToInt32(left));
}

// Limited only by the 32-bit range; m_nMaxStamina is not consulted.
void Account::AddStamina(int32_t n) { m_nStamina = static_cast<int32_t>(ClampToInt32(int64_t{m_nStamina} + n)); }
void Account::RemoveStamina(int32_t n) {
  const int64_t left = int64_t{m_nStamina} - n;
  m_nStamina = left <= 0 ? 0 : static_cast<int32_t>(ClampToInt32(left));
}

// False can mean a bad id, a weapon already owned or a full inventory. Only the inventory entry is
// written: naming a character marks it equipped but leaves that Player's m_EquipWeapon alone.
bool Account::AddInvenWeapon(int nID, int nEquipChar, const WeaponData& weapons, const ItemData& items) {
  if (nID <= 0) return false;
  for (const auto& w : m_InventoryWeapons) {
    if (w.nID == nID) return false;  // a weapon is owned at most once
  }
  auto slot = std::find_if(m_InventoryWeapons.begin(), m_InventoryWeapons.end(),
                           [](const InventoryWeapons& w) { return w.nID == 0; });
  if (slot == m_InventoryWeapons.end()) return false;  // full: never overwrite an owned weapon
  slot->nID = nID;
  slot->bNew = true;
  slot->bEquiped = nEquipChar > 0;
  slot->nExp = 0;
  slot->nDurability = weapons.GetDurability(nID);
  slot->nLevel = items.GetLevel(nID);
  slot->nChar = nEquipChar;
  // Must come after the fields are filled, since slot may point at another entry once the array is
  // sorted.
  ExchangeSortById(m_InventoryWeapons);
  return true;
}

bool Account::AddInvenItem(int nID) {
  if (nID <= 0) return false;
  // An item already held only grows its stack, so this succeeds even when no entry is free.
  for (auto& it : m_InventoryItems) {
    if (it.nID == nID) {
      it.nStack = static_cast<int32_t>(ClampToInt32(int64_t{it.nStack} + 1));
      return true;
    }
  }
  auto slot = std::find_if(m_InventoryItems.begin(), m_InventoryItems.end(),
                           [](const InventoryItems& it) { return it.nID == 0; });
  if (slot == m_InventoryItems.end()) return false;  // full: nothing is overwritten
  slot->nID = nID;
  slot->bNew = true;
  slot->nStack = 1;
  slot->nEquipedSlot = 0;
  ExchangeSortById(m_InventoryItems);
  return true;
}

bool Account::RemoveInvenItem(int nID) {
  if (nID <= 0) return false;
  for (auto& it : m_InventoryItems) {
    if (it.nID != nID) continue;
    if (it.nStack > 0) --it.nStack;
    // Also clears an entry whose stack was already 0 or less. The hole stays where it is until the
    // next new item sorts the array.
    if (it.nStack <= 0) {
      it.nID = 0;
      it.nStack = 0;
      it.nEquipedSlot = 0;
      it.bNew = false;
    }
    return true;
  }
  return false;
}

}  // namespace gw
