#pragma once

// The lobby's topics as parts the controller owns: each holds the state of its screen
// and the widgets it draws on, found from one table of names (lobby_parts.cpp), and the
// logic of its screen, which reaches the scene only through the LobbyContext it is
// handed. The controller keeps the handler names as forwards and does what crosses
// topics (adverts, the inventory's refreshes); the fields stay reachable under their own
// names ("LobbyScene.m_nStage").

#include <array>
#include <cstdint>
#include <string>

#include "data/enums.h"
#include "platform/encoding/date_time.h"

namespace gw {

class World;
class GameObject;
class Widget;
class Label;
class Sprite;
class Button;
class Toggle;
class InputField;
class RankUserAddList;
class StoreWeaponItemAddList;
class InventoryItemAddList;
class AttendanceButton;
struct LobbyContext;
struct LobbyRanks;
struct LobbyEnchant;

// Stage choice, day buttons, game modes and the map preview.
struct LobbyWorldMap {
  int32_t m_nStage = 1;
  int32_t m_nDay = 1;
  int32_t m_nClearDay = 0;
  bool m_bPressDayButton = false;
  float m_fMapPointerPosCount = 0.0f;
  bool m_bMapPreview = false;

  Sprite* m_sprMapPointer = nullptr;
  std::array<Button*, 5> m_ibStage{};
  std::array<Label*, 5> m_lbStageName{};
  Widget* m_objMapPreviewPopup = nullptr;
  Sprite* m_sprPreviewMap = nullptr;
  std::array<Button*, 5> m_ibDay{};
  std::array<Label*, 5> m_lbDay{};
  std::array<Label*, 5> m_lbDayClear{};
  std::array<Sprite*, 5> m_sprDayOutline{};
  Label *m_lbGameMapName = nullptr, *m_lbGameInfo = nullptr, *m_lbGameMode = nullptr, *m_lbGameStart = nullptr;
  Toggle* m_tgItemDrop = nullptr;
  Label* m_lbItemDrop = nullptr;
  Toggle* m_tgItemDropInfinity = nullptr;
  Label* m_lbItemDropInfinity = nullptr;
  Widget *m_objStoryMode = nullptr, *m_objInfinite = nullptr, *m_objInfinityMode = nullptr, *m_obRankingMode = nullptr;
  Sprite* m_sprWorldmapBG = nullptr;
  Button *m_ibStoryMode = nullptr, *m_ibInfinite = nullptr, *m_ibRanking = nullptr;
  Label *m_lbStoryMode = nullptr, *m_lbInfinityMode = nullptr, *m_lbInfinityStart = nullptr, *m_lbRanking = nullptr;

  void Bind(World& world);

  // What a start button leads to once the checks have passed (or not).
  enum class Launch { e_Refused, e_Now, e_AfterRewardVideo };

  void RefreshTexts(const LobbyContext& ctx);
  // The stages the account has reached, and the pointer on the highest.
  void SelectWorld(const LobbyContext& ctx);
  void UpdatePointer(float fDeltaTime);
  void EnablePreview(const LobbyContext& ctx, bool bEnable, int nStage);
  void ToggleNight(const LobbyContext& ctx);
  void PressDay(const LobbyContext& ctx, const std::string& strButton);
  // Switches the mode panels; true when the ranking panel was chosen (its table is due).
  bool SelectMode(const LobbyContext& ctx, const std::string& strButton, LobbyRanks& ranks);
  // The stamina and weapon checks, the wear, the stamina and the save of a start;
  // tStaminaUsedTime is the scene's copy of when the stamina began recovering.
  Launch StartStory(const LobbyContext& ctx, DateTime& tStaminaUsedTime);
  Launch StartInfinity(const LobbyContext& ctx, DateTime& tStaminaUsedTime);

 private:
  // Enables the cleared days and the next one (when the night gate allows it).
  void EnableDays(const LobbyContext& ctx, bool bOutlineNext);
  bool CheckStartAndWear(const LobbyContext& ctx);
  void StartCommon(const LobbyContext& ctx, DateTime& tStaminaUsedTime);
  // The doubled-drops choice of the starting mode's toggle, kept by the account and shown
  // on the other mode's toggle; saved with the start.
  Launch TakeDropChoice(const LobbyContext& ctx, Toggle* chosen, Toggle* other);
};

// What a day of the attendance month gives.
enum class RewardKind { Gold, Cash, Item, Box, Weapon };
struct DayReward {
  RewardKind eKind;
  int nValue;  // gold, cash or the item's id
};

// Random boxes, gold packs and the weapon shop.
struct LobbyStore {
  BUY_ITEM m_eBuyItemType = BUY_ITEM::e_None;
  bool m_bStoreWeponListEnable = true;
  int32_t m_nBuyWeaponID = 0;
  int32_t m_nLastBoxItemID = 0;  // what the last box or draw showed (0 for none)

  Widget *m_objStoreTabRandomBox = nullptr, *m_objStoreTabBuyGold = nullptr;
  Button *m_ibRandomBoxTab = nullptr, *m_ibBuyGoldTab = nullptr;
  Widget* m_objBuyRandomItem = nullptr;
  Sprite *m_sprBuyItemEffect = nullptr, *m_sprBuyItemPic = nullptr;
  Label *m_lbBuyItemName = nullptr, *m_lbBuyItemComment = nullptr, *m_lbBuyItemClose = nullptr;
  Widget *m_objStoreWeaponList = nullptr, *m_objStoreWeaponPopup = nullptr;
  Label *m_lbStoreWeaponName = nullptr, *m_lbStoreWeaponPrice = nullptr, *m_lbStoreWeaponState = nullptr;
  Sprite* m_sprStoreWeaponPic = nullptr;
  StoreWeaponItemAddList* m_StoreWeaponList = nullptr;

  void Bind(World& world);

  void SelectTab(const std::string& strButton);
  // The reveal popup: an item with its picture (in its own size if bOwnSize), name and
  // comment; or a picture and a caption for money (no item); opened square for a reward.
  void ShowReveal(const LobbyContext& ctx, int nItemID, bool bOwnSize);
  void ShowPlainReveal(const std::string& strPicture, const std::string& strCaption);
  void OpenRevealPopup(const LobbyContext& ctx);
  void CloseReveal();
  // Draws a box's content and hands it over; a weapon draw gives the weapon, or turns a
  // weapon already owned into enchant material. Returns the weapon's id.
  void OpenRandomBox(const LobbyContext& ctx);
  int OpenRandomWeapon(const LobbyContext& ctx, bool bViewAquireImg);
  void SpinEffect(float fDeltaTime);
  // The yes/no question of a gold pack, and the purchase once answered yes.
  void AskBuyGold(const LobbyContext& ctx, const std::string& strButton);
  void BuyGold(const LobbyContext& ctx, int nAddGold, int nRemoveCash);
  void OpenWeapon(const LobbyContext& ctx, const std::string& strButton);
  void CloseWeapon();
  // Hands out an attendance reward and shows it in the reveal popup (opened by the caller).
  void GiveReward(const LobbyContext& ctx, const DayReward& reward);
};

// The equipment screen and the overview of the selected character.
struct LobbyInventory {
  int32_t m_nSelectedSlot = 0;
  int32_t m_nInvenSelectItemID = 0;

  Widget *m_objInvenItemEquipInfo = nullptr, *m_objInvenItemList = nullptr, *m_objInvenItemGrid = nullptr;
  InventoryItemAddList* m_InvenList = nullptr;
  Widget *m_objInventoryWeaponInfoPopup = nullptr, *m_objInventoryItemInfoPopup = nullptr;
  std::array<Sprite*, 3> m_sprInvenWeapon3{};  // pistol, primary, backup
  std::array<Label*, 3> m_lbInvenWeaponLv3{}, m_lbInvenWeaponDur3{}, m_lbInvenWeaponState3{};
  std::array<Sprite*, 3> m_sprItemSlotPic{};
  std::array<Label*, 3> m_lbItemSlotName{}, m_lbItemSlotStacks{};
  Sprite* m_sprInvenItem = nullptr;
  Label *m_lbInvenItemName = nullptr, *m_lbInvenItemStack = nullptr, *m_lbInvenItemState = nullptr,
        *m_lbInvenItemEquip = nullptr, *m_lbInvenItemClose = nullptr, *m_lbInvenClose = nullptr;
  Widget *m_objOverview = nullptr, *m_objOverviewPopup = nullptr;
  std::array<Sprite*, 3> m_sprOverWeapon3{};  // pistol, primary, backup
  std::array<Label*, 3> m_lbOverWeaponLv3{}, m_lbOverWeaponDur3{}, m_lbOverWeaponState3{};
  Label *m_lbDps01 = nullptr, *m_lbDps02 = nullptr, *m_lbExp01 = nullptr, *m_lbHealth01 = nullptr,
        *m_lbHealth02 = nullptr;
  Sprite* m_sprOverviewWeapon = nullptr;
  Label *m_lbOverviewWeaponName = nullptr, *m_lbOverviewWeaponLv = nullptr, *m_lbOverviewWeaponState = nullptr;

  void Bind(World& world);

  // What an equip press came to; the scene puts the character figure back when the list
  // or the item popup closed.
  enum class Equip { e_None, e_TakenOff, e_EquippedFromList, e_EquippedFromPopup };

  // The equipped weapons of the selected character, on the inventory or the overview.
  void FillWeaponSlots(const LobbyContext& ctx, bool bOverview);
  void RefreshItemSlots(const LobbyContext& ctx);
  // The weapon or item list of a slot's button; false for any other button.
  bool OpenList(const LobbyContext& ctx, const std::string& strButton);
  void CloseList();
  Equip EquipWeapon(const LobbyContext& ctx, GameObject& button);
  Equip EquipItem(const LobbyContext& ctx, GameObject& button);
  // The weapon popup of a list row; the weapon's id, or 0 for no weapon of that name.
  int OpenWeaponInfo(const LobbyContext& ctx, const std::string& strButton);
  void OpenItemInfo(const LobbyContext& ctx, const std::string& strButton);
  // Closes the item (or weapon) popup and shows its list again, filled anew.
  void ReturnToList(bool bItems);
  // The overview's slots, damage per second, experience, health, endurance and speed.
  void RefreshOverview(const LobbyContext& ctx, int nCharacterID);
  // The overview's popup of an equipped weapon, with its repair figures.
  void OpenOverviewWeapon(const LobbyContext& ctx, const std::string& strButton, LobbyEnchant& enchant);
  void CloseOverviewWeapon();
};

// The weapon popup: enchanting and repairs.
struct LobbyEnchant {
  int32_t m_nEnchantID = 0;
  int32_t m_nRepairCost = 0;

  Sprite* m_sprInvenWeapon = nullptr;
  Label *m_lbInvenWeaponName = nullptr, *m_lbInvenWeaponLv = nullptr, *m_lbInvenWeaponDur = nullptr,
        *m_lbInvenWeaponState = nullptr;
  Label *m_lbEnchatCostGold = nullptr, *m_lbEnchatCostCash = nullptr, *m_lbEnchatCostMat = nullptr;
  Sprite* m_sprEnachantMat = nullptr;
  Label *m_lbEnchantGoldRate = nullptr, *m_lbEnchantCashRate = nullptr, *m_lbEnchantClose = nullptr;
  Label *m_lbOverviewWeaponDur = nullptr, *m_lbRepairCost = nullptr, *m_lbADRepairText = nullptr,
        *m_lbRepairButton = nullptr, *m_lbADRepairButton = nullptr, *m_lbRepairClose = nullptr;

  void Bind(World& world);

  // What an enchant press came to: nothing (refused, failed, or could not pay), or the
  // next level, on the weapon equipped in the slot too.
  enum class Outcome { e_None, e_Enchanted, e_EnchantedEquipped };

  // The popup of that weapon: level, durability, prices, chances and next-level figures.
  void Refresh(const LobbyContext& ctx, int nID);
  // nSlot is the inventory's selected slot (pistol, primary, backup).
  Outcome Enchant(const LobbyContext& ctx, const std::string& strButton, int nSlot);
  void ComputeRepairCost(const LobbyContext& ctx, int nSlot);
  // The full repair for gold; false (with a notice) when there is nothing to pay or no gold.
  bool Repair(const LobbyContext& ctx, int nSlot);
  // Ten points of durability for a watched advert; false without a weapon in the slot.
  bool AdvertRepair(const LobbyContext& ctx, int nSlot);
};

// The month of daily check-ins and its "new" markers.
struct LobbyAttendance {
  bool m_bEnableAttendance = false;
  bool m_bAttendanceNotifyBlink = true;
  bool m_bAttendCheckNotifyBlink = true;
  bool m_bAttendRewardNotifyBlink = true;

  Widget* m_objAttendance = nullptr;
  std::array<AttendanceButton*, 28> m_btnAttendance{};  // made on the day grid, not found
  Button *m_btnAttendanceCheck = nullptr, *m_btnAttendanceReward = nullptr;
  Label *m_lbAttendance = nullptr, *m_lbAttendanceCheck = nullptr, *m_lbAttendanceReward2X = nullptr,
        *m_lbAttendanceClose = nullptr;
  Sprite *m_sprAttendanceNew = nullptr, *m_sprAttendCheckNew = nullptr, *m_sprAttendRewardNew = nullptr;

  void Bind(World& world);

  // Makes the day tiles once, starts a new month, and opens today's check-in if due.
  void Init(const LobbyContext& ctx);
  void Enable(const LobbyContext& ctx, bool bEnable);
  // Today's check-in; false (nothing changed) when the month is full or today is taken.
  // The caller hands out the reward and saves.
  bool CheckIn(const LobbyContext& ctx);
  // The advert's second helping of today's reward was given: its button and markers go.
  void SecondHelpingTaken(const LobbyContext& ctx);
  // The reward of the latest check-in, or nullptr when the month has none yet.
  static const DayReward* LatestReward(const LobbyContext& ctx);
};

// The option menu: sound, music, language, graphics and controls.
struct LobbyOptions {
  bool m_bOptionMenu = false;

  Widget* m_objOptionMenu = nullptr;
  Label *m_lbSound = nullptr, *m_lbMusic = nullptr, *m_lbLanguage = nullptr, *m_lbGraphics = nullptr,
        *m_lbControl = nullptr, *m_lbControlEasy = nullptr, *m_lbControlNormal = nullptr;
  Toggle *m_tgControlEasy = nullptr, *m_tgControlNormal = nullptr;

  void Bind(World& world);

  // Closed, as at start-up.
  void Init();
  void Open(const LobbyContext& ctx);
  // Closes the menu and saves what was changed in it.
  void Close(const LobbyContext& ctx);
  void ToggleSound(const LobbyContext& ctx);
  void ToggleMusic(const LobbyContext& ctx);
  // Korean and English in turn (any other language option counts as English).
  void ToggleLanguage(const LobbyContext& ctx);
  // One level down or up from the arrow of that name, within 0 to 4.
  void StepGraphics(const LobbyContext& ctx, const std::string& strButton);
  void RefreshGraphicsLabel(const LobbyContext& ctx);
  // While open, the control scheme follows its toggles.
  void Update(const LobbyContext& ctx);
};

// The leaderboard, the name popup and the waiting sign of its requests.
struct LobbyRanks {
  std::string m_strPendingName;

  Widget* m_objLoading = nullptr;
  Label *m_lbRankName = nullptr, *m_lbRankButtonText = nullptr;
  Widget* m_objRankNamePopup = nullptr;
  Label* m_lbRankNameMessage = nullptr;
  InputField* m_inputRankName = nullptr;
  RankUserAddList* m_RankList = nullptr;

  void Bind(World& world);

  // The board of that tab's button (score for any other name).
  void SelectTab(const LobbyContext& ctx, const std::string& strButton);
  // The cached rows of the chosen board, or a request for them with the waiting sign.
  void ShowTable(const LobbyContext& ctx);
  void OpenNamePopup(const LobbyContext& ctx);
  // Sends the typed name; the reply decides whether the account takes it.
  void RegisterName(const LobbyContext& ctx);
  void InitTodayTop(const LobbyContext& ctx);
  // Acts on the server's latest reply (or its silence).
  void UpdateNetwork(const LobbyContext& ctx);
};

}  // namespace gw
