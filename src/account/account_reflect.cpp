// Reflection tables of the account records, in save-file field order.

#include "account/account.h"
#include "account/save_data.h"

namespace gw {

using reflect::RecordBuilder;
using reflect::TypeInfo;

const TypeInfo& ReflectType(const InventoryWeapons*) {
  using R = InventoryWeapons;
  static const TypeInfo t = RecordBuilder<R>("InventoryWeapons")
                                .Field("nID", &R::nID)
                                .Field("nLevel", &R::nLevel)
                                .Field("bEquiped", &R::bEquiped)
                                .Field("bNew", &R::bNew)
                                .Field("nSlot", &R::nSlot)
                                .Field("nDurability", &R::nDurability)
                                .Field("nExp", &R::nExp)
                                .Field("nChar", &R::nChar)
                                .Build();
  return t;
}

const TypeInfo& ReflectType(const InventoryItems*) {
  using R = InventoryItems;
  static const TypeInfo t = RecordBuilder<R>("InventoryItems")
                                .Field("nID", &R::nID)
                                .Field("nStack", &R::nStack)
                                .Field("nEquipedSlot", &R::nEquipedSlot)
                                .Field("bNew", &R::bNew)
                                .Field("nChar", &R::nChar)
                                .Build();
  return t;
}

const TypeInfo& ReflectType(const EquipedWeapons*) {
  using R = EquipedWeapons;
  static const TypeInfo t = RecordBuilder<R>("EquipedWeapons")
                                .Field("nID", &R::nID)
                                .Field("nLevel", &R::nLevel)
                                .Field("nDurability", &R::nDurability)
                                .Build();
  return t;
}

const TypeInfo& ReflectType(const EquipedItems*) {
  using R = EquipedItems;
  static const TypeInfo t =
      RecordBuilder<R>("EquipedItems").Field("nID", &R::nID).Field("nStack", &R::nStack).Build();
  return t;
}

const TypeInfo& ReflectType(const Player*) {
  using R = Player;
  static const TypeInfo t = RecordBuilder<R>("Player")
                                .Field("m_nID", &R::m_nID)
                                .Field("m_nLevel", &R::m_nLevel)
                                .Field("m_nExp", &R::m_nExp)
                                .Field("m_nHP", &R::m_nHP)
                                .Field("m_nAttack", &R::m_nAttack)
                                .Field("m_nDefense", &R::m_nDefense)
                                .Field("m_nMoveSpeed", &R::m_nMoveSpeed)
                                .Field("m_nAddMagazine", &R::m_nAddMagazine)
                                .Field("m_nWeaponSlotCount", &R::m_nWeaponSlotCount)
                                .Field("m_EquipWeapon", &R::m_EquipWeapon)
                                .Field("m_EquipedItems", &R::m_EquipedItems)
                                .Field("m_nQuickSlotCount", &R::m_nQuickSlotCount)
                                .Build();
  return t;
}

const TypeInfo& ReflectType(const Account*) {
  using R = Account;
  static const TypeInfo t = RecordBuilder<R>("Account")
                                .Field("m_strName", &R::m_strName)
                                .Field("m_strGold", &R::m_strGold)
                                .Field("m_strCash", &R::m_strCash)
                                .Field("m_strFreeCash", &R::m_strFreeCash)
                                .Field("m_nStamina", &R::m_nStamina)
                                .Field("m_nMaxStamina", &R::m_nMaxStamina)
                                .Field("m_nCharacterSlot", &R::m_nCharacterSlot)
                                .Field("m_nCharSelectSlot", &R::m_nCharSelectSlot)
                                .Field("m_nMaxExp", &R::m_nMaxExp)
                                .Field("m_bOpenCharacter", &R::m_bOpenCharacter)
                                .Field("m_tStaminaUsedTime", &R::m_tStaminaUsedTime)
                                .Field("m_tAttendanceDate", &R::m_tAttendanceDate)
                                .Field("m_tRandomBoxTime", &R::m_tRandomBoxTime)
                                .Field("m_tAddCashTime", &R::m_tAddCashTime)
                                .Field("m_tAddGoldTime", &R::m_tAddGoldTime)
                                .Field("m_tRankTime", &R::m_tRankTime)
                                .Field("m_nAttendanceCount", &R::m_nAttendanceCount)
                                .Field("m_bAttendanceReward2X", &R::m_bAttendanceReward2X)
                                .Field("m_Player", &R::m_Player)
                                .Field("m_InventoryWeapons", &R::m_InventoryWeapons)
                                .Field("m_InventoryItems", &R::m_InventoryItems)
                                .Field("m_strdeviceUniqueIdentifier", &R::m_strdeviceUniqueIdentifier)
                                .Field("m_strLoc", &R::m_strLoc)
                                .Field("m_bFreeBox", &R::m_bFreeBox)
                                .Field("m_bMusicOption", &R::m_bMusicOption)
                                .Field("m_bSoundOption", &R::m_bSoundOption)
                                .Field("m_eLanguageOption", &R::m_eLanguageOption)
                                .Field("m_nGraphics", &R::m_nGraphics)
                                .Field("m_nDay", &R::m_nDay)
                                .Field("m_nNight", &R::m_nNight)
                                .Field("m_nDayClear", &R::m_nDayClear)
                                .Field("m_nNightClear", &R::m_nNightClear)
                                .Field("m_bADItemDrop2X", &R::m_bADItemDrop2X)
                                .Field("m_nController", &R::m_nController)
                                .Field("m_fControlSensitive", &R::m_fControlSensitive)
                                .Field("m_nScore", &R::m_nScore)
                                .Field("m_nKills", &R::m_nKills)
                                .Field("m_nTime", &R::m_nTime)
                                .Build();
  return t;
}

const TypeInfo& ReflectType(const SaveData*) {
  static const TypeInfo t = RecordBuilder<SaveData>("SaveData").Field("m_Account", &SaveData::m_Account).Build();
  return t;
}

}  // namespace gw
