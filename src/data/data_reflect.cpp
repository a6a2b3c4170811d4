// Reflection tables of the shared data: table rows, ranking records and the data manager.

#include "data/data_manager.h"
#include "platform/reflect/access.h"

namespace gw {

using reflect::RecordBuilder;
using reflect::TypeInfo;

// The pointer parameter has no name and is never read: its type alone picks the overload, so a
// null pointer of the right type is enough. All the functions below work this way.
const TypeInfo& ReflectType(const Weapons*) {
  // The static is built on the first call, and the language makes that safe when threads race for
  // it. Each entry pairs a name with a member pointer. The compiler checks that the member exists
  // but not that the text matches it, so renaming a member means changing its string by hand. A
  // member left out of the chain is absent from the table without any error.
  static const TypeInfo t = RecordBuilder<Weapons>("Weapons")
                                .Field("nID", &Weapons::nID)
                                .Field("nLevel", &Weapons::nLevel)
                                .Field("nExp", &Weapons::nExp)
                                .Field("eType", &Weapons::eType)
                                .Field("strName", &Weapons::strName)
                                .Field("strPicture", &Weapons::strPicture)
                                .Field("strScript", &Weapons::strScript)
                                .Field("nPrice", &Weapons::nPrice)
                                .Field("nDurability", &Weapons::nDurability)
                                .Field("bLimit", &Weapons::bLimit)
                                .Field("nLimit", &Weapons::nLimit)
                                .Field("nMagazine", &Weapons::nMagazine)
                                .Field("nCurrMagazine", &Weapons::nCurrMagazine)
                                .Field("nBullet", &Weapons::nBullet)
                                .Field("nCurrBullet", &Weapons::nCurrBullet)
                                .Field("fReload", &Weapons::fReload)
                                .Field("fRefire", &Weapons::fRefire)
                                .Field("nDamage", &Weapons::nDamage)
                                .Field("nDamageRange", &Weapons::nDamageRange)
                                .Field("fCritical", &Weapons::fCritical)
                                .Field("nAccurate", &Weapons::nAccurate)
                                .Build();
  // Each call returns the same object, which lasts until the process ends its statics, so callers
  // may hold on to the reference.
  return t;
}

// The Korean fields are not spelled alike: "strNamekr" has no underscore, "strComment_kr" has one.
// A lookup by name needs the exact form.
const TypeInfo& ReflectType(const Items*) {
  static const TypeInfo t = RecordBuilder<Items>("Items")
                                .Field("nID", &Items::nID)
                                .Field("strName", &Items::strName)
                                .Field("strNamekr", &Items::strNamekr)
                                .Field("strPicture", &Items::strPicture)
                                .Field("eType", &Items::eType)
                                .Field("strComment", &Items::strComment)
                                .Field("strComment_kr", &Items::strComment_kr)
                                .Field("nWidth", &Items::nWidth)
                                .Field("nHeight", &Items::nHeight)
                                .Field("nLevel", &Items::nLevel)
                                .Field("nStack", &Items::nStack)
                                .Field("nGold", &Items::nGold)
                                .Field("nCash", &Items::nCash)
                                .Field("nGauge", &Items::nGauge)
                                .Build();
  return t;
}

// Unlike Items, this record has a single name for both languages; only the comment comes in two.
const TypeInfo& ReflectType(const PlayerStats*) {
  static const TypeInfo t = RecordBuilder<PlayerStats>("PlayerStats")
                                .Field("nID", &PlayerStats::nID)
                                .Field("strName", &PlayerStats::strName)
                                .Field("strPicture", &PlayerStats::strPicture)
                                .Field("strComment", &PlayerStats::strComment)
                                .Field("strComment_kr", &PlayerStats::strComment_kr)
                                .Field("eType", &PlayerStats::eType)
                                .Field("nHP", &PlayerStats::nHP)
                                .Field("fEndurance", &PlayerStats::fEndurance)
                                .Field("fSpeed", &PlayerStats::fSpeed)
                                .Build();
  return t;
}

// Both language columns are listed whatever the player's language is. The choice between them
// belongs to DataManager::GetText, which passes the account's language along with the id.
const TypeInfo& ReflectType(const TextLayers*) {
  static const TypeInfo t = RecordBuilder<TextLayers>("TextLayers")
                                .Field("nID", &TextLayers::nID)
                                .Field("strComment", &TextLayers::strComment)
                                .Field("strComment_kr", &TextLayers::strComment_kr)
                                .Build();
  return t;
}

// The tables are read-only for the rest of the process; their rows are shown, not written.
const TypeInfo& ReflectType(const WeaponData*) {
  // Property is given a getter in place of a member pointer. The getter takes the table as const
  // and turns the rows into JSON when it runs, so the reader gets a converted copy, and changing
  // that copy does not touch the table. The whole table is converted each time, which matters if
  // it is read often.
  static const TypeInfo t = RecordBuilder<WeaponData>("WeaponData")
                                .Property("m_Rows", [](const WeaponData& d) { return reflect::ToJson(reflect::MakeRef(d.Rows())); })
                                .Build();
  return t;
}

// The getter keeps no rows of its own but asks the object it is handed. After
// DataManager::LoadTables has moved a new table in, the next read shows the new rows.
const TypeInfo& ReflectType(const ItemData*) {
  static const TypeInfo t = RecordBuilder<ItemData>("ItemData")
                                .Property("m_Rows", [](const ItemData& d) { return reflect::ToJson(reflect::MakeRef(d.Rows())); })
                                .Build();
  return t;
}

// If loading failed while the data manager was being created, its tables are still
// default-constructed, and this getter shows the rows of such a table; the reason is in
// DataManager::GetLoadError.
const TypeInfo& ReflectType(const PlayerData*) {
  static const TypeInfo t = RecordBuilder<PlayerData>("PlayerData")
                                .Property("m_Rows", [](const PlayerData& d) { return reflect::ToJson(reflect::MakeRef(d.Rows())); })
                                .Build();
  return t;
}

// "m_Rows" is only the name shown to readers of the table. The lambda goes through the public
// Rows(), so the way the class stores its texts can change without touching this entry.
const TypeInfo& ReflectType(const TextData*) {
  static const TypeInfo t = RecordBuilder<TextData>("TextData")
                                .Property("m_Rows", [](const TextData& d) { return reflect::ToJson(reflect::MakeRef(d.Rows())); })
                                .Build();
  return t;
}

// These are plain member pointers, unlike the getters of the four tables above, so the entries
// lead to the members themselves. DataManager::LoadTables replaces the whole object with a default
// one, and values set before a reload are lost.
const TypeInfo& ReflectType(const MonsterData*) {
  static const TypeInfo t = RecordBuilder<MonsterData>("MonsterData")
                                .Field("m_fHP", &MonsterData::m_fHP)
                                .Field("m_fAttack", &MonsterData::m_fAttack)
                                .Build();
  return t;
}

// The element type of DataManager::m_RankList, which holds 3 lists of Contents::MAX_RANK records,
// 3 x 50 = 150 in all. The array has a fixed size, so its records exist even when no ranking has
// been filled in.
const TypeInfo& ReflectType(const RankData*) {
  static const TypeInfo t = RecordBuilder<RankData>("RankData")
                                .Field("strRankName", &RankData::strRankName)
                                .Field("nRank", &RankData::nRank)
                                .Field("nRankChar", &RankData::nRankChar)
                                .Field("nRankLv", &RankData::nRankLv)
                                .Field("nRankScore", &RankData::nRankScore)
                                .Field("nRankKill", &RankData::nRankKill)
                                .Field("nRankTime", &RankData::nRankTime)
                                .Build();
  return t;
}

// DataManager holds one of these by value and sets it to its defaults on construction.
const TypeInfo& ReflectType(const Resolution*) {
  static const TypeInfo t = RecordBuilder<Resolution>("Resolution")
                                .Field("nWidth", &Resolution::nWidth)
                                .Field("nHeight", &Resolution::nHeight)
                                .Field("bChangeResolution", &Resolution::bChangeResolution)
                                .Build();
  return t;
}

// This is the record behind the "DataManager" root that DataManager::PublishRoots registers, so
// every name below can be reached from there. The load error is not listed: it is private, and a
// member pointer to it cannot be formed in this function.
const TypeInfo& ReflectType(const DataManager*) {
  using D = DataManager;
  // The third argument is true for the four tables whose rows are shown through a getter;
  // m_MonsterData, with ordinary fields, goes without it. m_Account is the shared pointer member
  // itself, so the entry follows SetAccount to the new account. "m_fComboFalgCount" repeats the
  // member's spelling, and changing the string would break lookups that use it. A new public
  // member of DataManager stays invisible to reflection until it is added to this chain.
  static const TypeInfo t = RecordBuilder<D>("DataManager")
                                .Field("m_Resolution", &D::m_Resolution)
                                .Field("m_TextData", &D::m_TextData, true)
                                .Field("m_PlayerData", &D::m_PlayerData, true)
                                .Field("m_MonsterData", &D::m_MonsterData)
                                .Field("m_WeaponData", &D::m_WeaponData, true)
                                .Field("m_ItemData", &D::m_ItemData, true)
                                .Field("m_Account", &D::m_Account)
                                .Field("m_SaveData", &D::m_SaveData)
                                .Field("m_strdeviceUniqueIdentifier", &D::m_strdeviceUniqueIdentifier)
                                .Field("m_nGameState", &D::m_nGameState)
                                .Field("m_nGameMode", &D::m_nGameMode)
                                .Field("m_eRankType", &D::m_eRankType)
                                .Field("m_bVehicleAlarmEvent", &D::m_bVehicleAlarmEvent)
                                .Field("m_bUsedGrenade", &D::m_bUsedGrenade)
                                .Field("m_RankList", &D::m_RankList)
                                .Field("m_RankLength", &D::m_RankLength)
                                .Field("m_nScore", &D::m_nScore)
                                .Field("m_nExp", &D::m_nExp)
                                .Field("m_nGold", &D::m_nGold)
                                .Field("m_nFreeCash", &D::m_nFreeCash)
                                .Field("m_nZombieCount", &D::m_nZombieCount)
                                .Field("m_nKillZombie", &D::m_nKillZombie)
                                .Field("m_nHitZombie", &D::m_nHitZombie)
                                .Field("m_nFireCount", &D::m_nFireCount)
                                .Field("m_nCombo", &D::m_nCombo)
                                .Field("m_nMaxCombo", &D::m_nMaxCombo)
                                .Field("m_nPlayTime", &D::m_nPlayTime)
                                .Field("m_fComboFalgCount", &D::m_fComboFalgCount)
                                .Field("m_bComboFlag", &D::m_bComboFlag)
                                .Field("m_bResult", &D::m_bResult)
                                .Field("m_nDay", &D::m_nDay)
                                .Field("m_bNight", &D::m_bNight)
                                .Field("m_nItemDropRate", &D::m_nItemDropRate)
                                .Build();
  return t;
}

}  // namespace gw
