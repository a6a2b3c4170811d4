// Finding the lobby's widgets, the reflection table and the registration of the
// controller with its handlers.

#include "data/data_manager.h"
#include "frontend/network_loading.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/controller_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void LobbyScene::FindWidgets() {
  m_menuWorld = Obj("menu_World");
  m_menuOverview = Obj("menu_Overview");
  m_menuInventory = Obj("menu_Inventory");
  m_menuCharacter = Obj("menu_Character");
  m_menuStore = Obj("menu_Store");
  m_ibWorldBtn = W<Button>("ib_WorldBtn");
  m_ibOverviewBtn = W<Button>("ib_OverviewBtn");
  m_ibInventoryBtn = W<Button>("ib_InventoryBtn");
  m_ibCharacterBtn = W<Button>("ib_CharacterBtn");
  m_ibStoreBtn = W<Button>("ib_StoreBtn");
  m_objPlayer_01 = world().FindIncludingInactive("Player_01");
  m_objPlayer_02 = world().FindIncludingInactive("Player_02");
  m_objPlayer_03 = world().FindIncludingInactive("Player_03");
  m_objPlayer_04 = world().FindIncludingInactive("Player_04");
  m_sprPicture = W<Sprite>("spr_Picture");
  m_lbName = W<Label>("lb_Name");
  m_lbLevel = W<Label>("lb_Level");
  m_lbGold = W<Label>("lb_Gold");
  m_lbCash = W<Label>("lb_Cash");
  m_lbStamina = W<Label>("lb_Stamina");
  m_objMessageBox = Obj("MessageBox");
  m_lbMessage = W<Label>("lb_Message");
  m_ibMessageYes = W<Button>("ib_Yes");
  m_ibMessageNo = W<Button>("ib_No");
  m_ibMessageOK = W<Button>("ib_OK");
  m_objLoading = Obj("obj_Loading");
  // The waiting sign turns while a leaderboard request is out, like every loading icon.
  if (Widget* spinner = Obj("spr_LoadingSpinner"); spinner != nullptr && spinner->gameObject().GetComponent<NetworkLoading>() == nullptr) {
    spinner->gameObject().AddComponent<NetworkLoading>();
  }
  m_sprAttendanceNew = W<Sprite>("spr_AttendanceNew");
  m_sprAttendCheckNew = W<Sprite>("spr_AttendCheckNew");
  m_sprAttendRewardNew = W<Sprite>("spr_AttendRewardNew");
  m_sprRadomBoxNotify_Title = W<Sprite>("spr_RadomBoxNotify_Title");
  m_sprRadomBoxNotify_Sub = W<Sprite>("spr_RadomBoxNotify_Sub");
  m_sprRadomBoxNotify_Button = W<Sprite>("spr_RadomBoxNotify_Button");

  m_sprMapPointer = W<Sprite>("spr_MapPointer");
  for (int i = 0; i < 5; ++i) {
    m_ibStage[i] = W<Button>("ib_Stage" + Two(i + 1));
    m_lbStageName[i] = W<Label>("lb_StageName" + Two(i + 1));
    m_ibDay[i] = W<Button>("ib_Day" + Two(i + 1));
    m_lbDay[i] = W<Label>("lb_Day" + Two(i + 1));
    m_lbDayClear[i] = W<Label>("lb_DayClear" + Two(i + 1));
    m_sprDayOutline[i] = W<Sprite>("spr_DayOutline" + Two(i + 1));
  }
  m_objMapPreviewPopup = Obj("obj_MapPreviewPopup");
  m_sprPreviewMap = W<Sprite>("spr_PreviewMap");
  m_lbGameMapName = W<Label>("lb_GameMapName");
  m_lbGameInfo = W<Label>("lb_GameInfo");
  m_lbGameMode = W<Label>("lb_GameMode");
  m_lbGameStart = W<Label>("lb_GameStart");
  m_tgItemDrop = W<Toggle>("tg_ItemDrop");
  m_lbItemDrop = W<Label>("lb_ItemDrop");
  m_tgItemDropInfinity = W<Toggle>("tg_ItemDropInfinity");
  m_lbItemDropInfinity = W<Label>("lb_ItemDropInfinity");
  m_objStoryMode = Obj("obj_StoryMode");
  m_objInfinite = Obj("obj_Infinite");
  m_objInfinityMode = Obj("obj_InfinityMode");
  m_obRankingMode = Obj("ob_RankingMode");
  m_sprWorldmapBG = W<Sprite>("spr_WorldmapBG");
  m_ibStoryMode = W<Button>("ib_StoryMode");
  m_ibInfinite = W<Button>("ib_InfiniteMode");
  m_ibRanking = W<Button>("ib_Rank");
  m_lbStoryMode = W<Label>("lb_StoryMode");
  m_lbInfinityMode = W<Label>("lb_InfinityMode");
  m_lbInfinityStart = W<Label>("lb_InfinityStart");
  m_lbRanking = W<Label>("lb_Ranking");
  m_lbRankName = W<Label>("lb_RankName");
  m_lbRankButtonText = W<Label>("lb_RankButtonText");

  m_lbStaminaRecover = W<Label>("lb_StaminaRecover");
  m_lbFreeStatminaCharge = W<Label>("lb_FreeStatminaCharge");
  m_lbFreeCashCharge = W<Label>("lb_FreeCashCharge");
  m_lbFreeGoldCharge = W<Label>("lb_FreeGoldCharge");
  m_lbAddCash_Time = W<Label>("lb_AddCash_Time");
  m_lbAddGold_Time = W<Label>("lb_AddGold_Time");
  m_lbRandomBox_Time = W<Label>("lb_RandomBox_Time");
  m_ibRadomBox_AD = W<Button>("ib_BuyRandomBox_AD");

  m_objStoreTabRandomBox = Obj("obj_StoreTabRandomBox");
  m_objStoreTabBuyGold = Obj("obj_StoreTabBuyGold");
  m_ibRandomBoxTab = W<Button>("ib_storeRandomBox");
  m_ibBuyGoldTab = W<Button>("ib_storeGold");
  m_objBuyRandomItem = Obj("obj_BuyRandomItem");
  m_sprBuyItemEffect = W<Sprite>("spr_BuyItemEffect");
  m_sprBuyItemPic = W<Sprite>("spr_BuyItemPic");
  m_lbBuyItemName = W<Label>("lb_BuyItemName");
  m_lbBuyItemComment = W<Label>("lb_BuyItemComment");
  m_lbBuyItemClose = W<Label>("lb_BuyItemClose");
  m_objStoreWeaponList = Obj("obj_StoreWeaponList");
  m_objStoreWeaponPopup = Obj("obj_StoreWeaponPopup");
  m_lbStoreWeaponName = W<Label>("lb_StoreWeaponName");
  m_lbStoreWeaponPrice = W<Label>("lb_StoreWeaponPrice");
  m_lbStoreWeaponState = W<Label>("lb_StoreWeaponState");
  m_sprStoreWeaponPic = W<Sprite>("spr_StoreWeaponPic");

  m_objInvenItemEquipInfo = Obj("obj_InvenItemEquipInfo");
  m_objInvenItemList = Obj("obj_InvenItemList");
  m_objInvenItemGrid = Obj("obj_InvenItemGrid");
  m_objInventoryWeaponInfoPopup = Obj("obj_InventoryWeaponInfoPopup");
  m_objInventoryItemInfoPopup = Obj("obj_InventoryItemInfoPopup");
  const char* slots[] = {"Pistol", "Primary", "Backup"};
  for (int i = 0; i < 3; ++i) {
    const std::string s = slots[i];
    m_sprInvenWeapon3[i] = W<Sprite>("spr_Inven" + s);
    m_lbInvenWeaponLv3[i] = W<Label>("lb_Inven" + s + "Lv");
    m_lbInvenWeaponDur3[i] = W<Label>("lb_Inven" + s + "Dur");
    m_lbInvenWeaponState3[i] = W<Label>("lb_Inven" + s + "State");
    m_sprOverWeapon3[i] = W<Sprite>("spr_" + s);
    m_lbOverWeaponLv3[i] = W<Label>("lb_" + s + "Lv");
    m_lbOverWeaponDur3[i] = W<Label>("lb_" + s + "Dur");
    m_lbOverWeaponState3[i] = W<Label>("lb_" + s + "State");
    m_sprItemSlotPic[i] = W<Sprite>("spr_ItemSlotPic" + Two(i + 1));
    m_lbItemSlotName[i] = W<Label>("lb_ItemSlotName" + Two(i + 1));
    m_lbItemSlotStacks[i] = W<Label>("lb_ItemSlotStacks" + Two(i + 1));
  }
  m_sprInvenItem = W<Sprite>("spr_InvenItem");
  m_lbInvenItemName = W<Label>("lb_InvenItemName");
  m_lbInvenItemStack = W<Label>("lb_InvenItemStack");
  m_lbInvenItemState = W<Label>("lb_InvenItemState");
  m_lbInvenItemEquip = W<Label>("lb_InvenItemEquip");
  m_lbInvenItemClose = W<Label>("lb_InvenItemClose");
  m_lbInvenClose = W<Label>("lb_InvenClose");
  m_objOverview = Obj("obj_Overview");
  m_objOverviewPopup = Obj("obj_OverviewPopup");
  m_lbDps01 = W<Label>("lb_Dps01");
  m_lbDps02 = W<Label>("lb_Dps02");
  m_lbExp01 = W<Label>("lb_Exp01");
  m_lbHealth01 = W<Label>("lb_Health01");
  m_lbHealth02 = W<Label>("lb_Health02");
  m_sprOverviewWeapon = W<Sprite>("spr_OverviewWeapon");
  m_lbOverviewWeaponName = W<Label>("lb_OverviewWeaponName");
  m_lbOverviewWeaponLv = W<Label>("lb_OverviewWeaponLv");
  m_lbOverviewWeaponState = W<Label>("lb_OverviewWeaponState");

  m_sprInvenWeapon = W<Sprite>("spr_InvenWeapon");
  m_lbInvenWeaponName = W<Label>("lb_InvenWeaponName");
  m_lbInvenWeaponLv = W<Label>("lb_InvenWeaponLv");
  m_lbInvenWeaponDur = W<Label>("lb_InvenWeaponDur");
  m_lbInvenWeaponState = W<Label>("lb_InvenWeaponState");
  m_lbEnchatCostGold = W<Label>("lb_EnchatCostGold");
  m_lbEnchatCostCash = W<Label>("lb_EnchatCostCash");
  m_lbEnchatCostMat = W<Label>("lb_EnchatCostMat");
  m_sprEnachantMat = W<Sprite>("spr_EnachantMat");
  m_lbEnchantGoldRate = W<Label>("lb_EnchantGoldRate");
  m_lbEnchantCashRate = W<Label>("lb_EnchantCashRate");
  m_lbEnchantClose = W<Label>("lb_EnchantClose");
  m_lbOverviewWeaponDur = W<Label>("lb_OverviewWeaponDur");
  m_lbRepairCost = W<Label>("lb_RepairCost");
  m_lbADRepairText = W<Label>("lb_ADRepairText");
  m_lbRepairButton = W<Label>("lb_RepairButton");
  m_lbADRepairButton = W<Label>("lb_ADRepairButton");
  m_lbRepairClose = W<Label>("lb_RepairClose");

  m_objCharacterMenu = Obj("obj_CharacterMenu");
  m_objCharacterPopupInfo = Obj("obj_CharacterPopupInfo");
  m_lbCharName = W<Label>("lb_CharName");
  m_lbCharInfo = W<Label>("lb_CharInfo");
  m_lbCharSelect = W<Label>("lb_CharSelect");
  m_sprUnlockMoneyIcon = W<Sprite>("spr_UnlockMoneyIcon");
  for (int i = 0; i < 4; ++i) m_sprSelectMark[i] = W<Sprite>("spr_SelectMark" + Two(i + 1));

  m_objAttendance = Obj("obj_Attendance");
  m_btnAttendanceCheck = W<Button>("ib_AttendanceCheck");
  m_btnAttendanceReward = W<Button>("ib_AttendanceReward");
  m_lbAttendance = W<Label>("lb_Attendance");
  m_lbAttendanceCheck = W<Label>("lb_AttendanceCheck");
  m_lbAttendanceReward2X = W<Label>("lb_AttendanceReward2X");
  m_lbAttendanceClose = W<Label>("lb_AttendanceClose");

  m_objOptionMenu = Obj("obj_OptionMenu");
  m_lbSound = W<Label>("lb_Sound");
  m_lbMusic = W<Label>("lb_Music");
  m_lbLanguage = W<Label>("lb_Language");
  m_lbGraphics = W<Label>("lb_Graphics");
  m_lbControl = W<Label>("lb_Control");
  m_lbControlEasy = W<Label>("lb_ControlEasy");
  m_lbControlNormal = W<Label>("lb_ControlNormal");
  m_tgControlEasy = W<Toggle>("tg_ControlEasy");
  m_tgControlNormal = W<Toggle>("tg_ControlNormal");

  m_objRankNamePopup = Obj("obj_RankNamePopup");
  m_lbRankNameMessage = W<Label>("lb_RankNameMessage");
  m_inputRankName = W<InputField>("input_RankName");

  // The list components sit on their layout objects.
  if (Widget* grid = Obj("grid_RankList")) {
    m_RankList = grid->gameObject().AddComponent<RankUserAddList>();
    GameObjectRef own = world().Find("RankOnPlayer_Own");
    m_RankList->m_objRankOnPlayer = own;
  }
  if (Widget* grid = Obj("grid_StoreWeaponList")) {
    m_StoreWeaponList = grid->gameObject().AddComponent<StoreWeaponItemAddList>();
    m_StoreWeaponList->InitItemList();
  }
  if (m_objInvenItemGrid != nullptr) m_InvenList = m_objInvenItemGrid->gameObject().AddComponent<InventoryItemAddList>();
}

const reflect::TypeInfo& ReflectType(const LobbyScene*) {
  using L = LobbyScene;
  static const reflect::TypeInfo info = reflect::RecordBuilder<L>("LobbyScene")
      .Field("m_eLobbyStatus", &L::m_eLobbyStatus)
      .Field("m_nCharacterID", &L::m_nCharacterID)
      .Field("m_eMessagBoxType", &L::m_eMessagBoxType)
      .Field("m_eMessageType", &L::m_eMessageType)
      .Field("m_fMessageTime", &L::m_fMessageTime)
      .Field("m_strMessage", &L::m_strMessage)
      .Field("m_bAttendanceNotifyBlink", &L::m_bAttendanceNotifyBlink)
      .Field("m_bAttendCheckNotifyBlink", &L::m_bAttendCheckNotifyBlink)
      .Field("m_bAttendRewardNotifyBlink", &L::m_bAttendRewardNotifyBlink)
      .Field("m_bRandomBoxNotifyBlink", &L::m_bRandomBoxNotifyBlink)
      .Field("m_nStage", &L::m_nStage)
      .Field("m_nDay", &L::m_nDay)
      .Field("m_nClearDay", &L::m_nClearDay)
      .Field("m_bPressDayButton", &L::m_bPressDayButton)
      .Field("m_fMapPointerPosCount", &L::m_fMapPointerPosCount)
      .Field("m_tStaminaUsedTime", &L::m_tStaminaUsedTime)
      .Field("m_tRandomBoxTime", &L::m_tRandomBoxTime)
      .Field("m_tAddCashTime", &L::m_tAddCashTime)
      .Field("m_tAddGoldTime", &L::m_tAddGoldTime)
      .Field("m_nStaminaRecoverTime", &L::m_nStaminaRecoverTime)
      .Field("m_strStaminaRecoverTime", &L::m_strStaminaRecoverTime)
      .Field("m_nRandomBoxRecoverTime", &L::m_nRandomBoxRecoverTime)
      .Field("m_nAddCashRecoverTime", &L::m_nAddCashRecoverTime)
      .Field("m_nAddGoldRecoverTime", &L::m_nAddGoldRecoverTime)
      .Field("m_strRandomBoxRecoverTime", &L::m_strRandomBoxRecoverTime)
      .Field("m_strAddCashRecoverTime", &L::m_strAddCashRecoverTime)
      .Field("m_strAddGoldRecoverTime", &L::m_strAddGoldRecoverTime)
      .Field("m_bRandomBoxRecover", &L::m_bRandomBoxRecover)
      .Field("m_bAddCashRecover", &L::m_bAddCashRecover)
      .Field("m_bAddGoldRecover", &L::m_bAddGoldRecover)
      .Field("m_fAddCashRecoverViewTime", &L::m_fAddCashRecoverViewTime)
      .Field("m_fAddGoldRecoverViewTime", &L::m_fAddGoldRecoverViewTime)
      .Field("m_eBuyItemType", &L::m_eBuyItemType)
      .Field("m_bStoreWeponListEnable", &L::m_bStoreWeponListEnable)
      .Field("m_nBuyWeaponID", &L::m_nBuyWeaponID)
      .Field("m_nLastBoxItemID", &L::m_nLastBoxItemID)
      .Field("m_nSelectedSlot", &L::m_nSelectedSlot)
      .Field("m_nInvenSelectItemID", &L::m_nInvenSelectItemID)
      .Field("m_nEnchantID", &L::m_nEnchantID)
      .Field("m_nRepairCost", &L::m_nRepairCost)
      .Field("m_nSelectCharacter", &L::m_nSelectCharacter)
      .Field("m_bEnableAttendance", &L::m_bEnableAttendance)
      .Field("m_bOptionMenu", &L::m_bOptionMenu)
      .Field("m_ads_appId", &L::m_ads_appId)
      .Field("m_ads_reward_id", &L::m_ads_reward_id)
      .Field("m_ads_interstitial_id", &L::m_ads_interstitial_id)
      .Field("m_eADS_RewardType", &L::m_eADS_RewardType)
      .Field("m_bADSReward", &L::m_bADSReward)
      .Field("m_bADSinterstitial", &L::m_bADSinterstitial)
      .Field("m_nADSButtonCount", &L::m_nADSButtonCount)
      .Field("m_bADSMessage", &L::m_bADSMessage)
      .Field("m_strADSMessage", &L::m_strADSMessage)
      .Field("m_strPendingName", &L::m_strPendingName)
      .Field("m_strRequestedScene", &L::m_strRequestedScene)
      .Build();
  return info;
}

void RegisterLobbyScene() {
  using L = LobbyScene;
  ControllerRegistry::Instance().Register<L>("LobbyScene");
  auto reg = [](const char* name, auto method) { UiHandlers::Register<L>(name, method); };
  reg("OnPressWorldButton", &L::OnPressWorldButton);
  reg("OnPressOverviewButton", &L::OnPressOverviewButton);
  reg("OnPressInventoryButton", &L::OnPressInventoryButton);
  reg("OnPressCharacterButton", &L::OnPressCharacterButton);
  reg("OnPressStoreButton", &L::OnPressStoreButton);
  reg("OnPressMessageBoxButton", &L::OnPressMessageBoxButton);
  reg("OnPressStage01Button", &L::OnPressStage01Button);
  reg("OnPressStage02Button", &L::OnPressStage02Button);
  reg("OnPressStage03Button", &L::OnPressStage03Button);
  reg("OnPressStage04Button", &L::OnPressStage04Button);
  reg("OnPressStage05Button", &L::OnPressStage05Button);
  reg("OnPressPreviewCloseButton", &L::OnPressPreviewCloseButton);
  reg("OnPressGameMode", &L::OnPressGameMode);
  reg("OnPressDayButton", &L::OnPressDayButton);
  reg("OnPressModeSelect", &L::OnPressModeSelect);
  reg("OnPressStartButton", &L::OnPressStartButton);
  reg("OnPressInfinityStart", &L::OnPressInfinityStart);
  reg("OnGameStart", &L::OnGameStart);
  reg("OnPressedRecoverTimeView", &L::OnPressedRecoverTimeView);
  reg("OnReleaseRecoverTimeView", &L::OnReleaseRecoverTimeView);
  reg("OnPressAddGold", &L::OnPressAddGold);
  reg("OnPressAddCash", &L::OnPressAddCash);
  reg("OnPressAddStamina", &L::OnPressAddStamina);
  reg("OnPressStoreSubTab", &L::OnPressStoreSubTab);
  reg("OnPressBuyRandomBox", &L::OnPressBuyRandomBox);
  reg("OnPressBuyItemClose", &L::OnPressBuyItemClose);
  reg("OnPressBuyGoldButton", &L::OnPressBuyGoldButton);
  reg("OnPressOpenWeaponItem", &L::OnPressOpenWeaponItem);
  reg("OnPressCloseWeponItem", &L::OnPressCloseWeponItem);
  reg("OnPressBuyWeaponItem", &L::OnPressBuyWeaponItem);
  reg("OnPressInventoryInfo", &L::OnPressInventoryInfo);
  reg("OnPressInvenListClose", &L::OnPressInvenListClose);
  reg("OnPressInvenEquipWeapon", &L::OnPressInvenEquipWeapon);
  reg("OnPressInvenEquipItem", &L::OnPressInvenEquipItem);
  reg("OnPressInvenInfoWeapon", &L::OnPressInvenInfoWeapon);
  reg("OnPressInvenInfoItem", &L::OnPressInvenInfoItem);
  reg("OnPressItemInfoClose", &L::OnPressItemInfoClose);
  reg("OnEquipItemInfo", &L::OnEquipItemInfo);
  reg("OnEquipItemInfoClose", &L::OnEquipItemInfoClose);
  reg("OnPressEnchantItem", &L::OnPressEnchantItem);
  reg("OnPressEnchantClose", &L::OnPressEnchantClose);
  reg("OnEquipItemRepair", &L::OnEquipItemRepair);
  reg("OnEquipItemRepairAD", &L::OnEquipItemRepairAD);
  reg("OnPressCharacterInfoPopup", &L::OnPressCharacterInfoPopup);
  reg("OnPressCharacterInfoClose", &L::OnPressCharacterInfoClose);
  reg("OnPressCharacterSelect", &L::OnPressCharacterSelect);
  reg("OnPressSelectChar01Button", &L::OnPressSelectChar01Button);
  reg("OnPressSelectChar02Button", &L::OnPressSelectChar02Button);
  reg("OnPressSelectChar03Button", &L::OnPressSelectChar03Button);
  reg("OnPressSelectChar04Button", &L::OnPressSelectChar04Button);
  reg("OnPressAttendance", &L::OnPressAttendance);
  reg("OnPressAttendanceCheck", &L::OnPressAttendanceCheck);
  reg("OnPressAttendanceReward", &L::OnPressAttendanceReward);
  reg("OnPressOptionMenuButton", &L::OnPressOptionMenuButton);
  reg("OnPressOptionClose", &L::OnPressOptionClose);
  reg("OnPressSoundControl", &L::OnPressSoundControl);
  reg("OnPressMusicControl", &L::OnPressMusicControl);
  reg("OnPressChangeLanguage", &L::OnPressChangeLanguage);
  reg("OnPressChangeGraphics", &L::OnPressChangeGraphics);
  reg("OnPressFaceBook", &L::OnPressFaceBook);
  reg("OnPressItemExtraction", &L::OnPressItemExtraction);
  reg("OnPressRankListButton", &L::OnPressRankListButton);
  reg("OnPressNameChangePopup", &L::OnPressNameChangePopup);
  reg("OnPressNameRegButton", &L::OnPressNameRegButton);
}

}  // namespace gw
