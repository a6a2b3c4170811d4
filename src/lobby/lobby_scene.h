#pragma once

// The lobby: one controller for the screens between games. The class is split by topic
// over lobby_scene_*.cpp (shell, world map, recoveries, store, inventory, enchant and
// repair, characters, attendance, options, adverts, rankings).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/enums.h"
#include "platform/ads/rewarded_video_subscription.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/encoding/date_time.h"
#include "platform/math/vector.h"
#include "platform/reflect/access.h"

namespace gw {

class Widget;
class Label;
class Sprite;
class Button;
class Toggle;
class Panel;
class InputField;
class InterstitialAd;
class RankUserAddList;
class StoreWeaponItemAddList;
class InventoryItemAddList;
class AttendanceButton;

class LobbyScene : public Behaviour {
 public:
  static constexpr int STAMINA_RECOVER_SECONDS = 3600;
  static constexpr float NOTICE_SECONDS = 2.0f;

  LobbyScene();
  ~LobbyScene() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Shell ---
  void SetLobbyStatus(LOBBY_STATUS eStatus);
  void OnPressWorldButton();
  void OnPressOverviewButton();
  void OnPressInventoryButton();
  void OnPressCharacterButton();
  void OnPressStoreButton();
  void UpdateAccountInfo();
  static std::string GetThousandCommaText(int nNumber);
  void SetMessageBox(bool bEnable, MessageBoxType Type, const std::string& strMessage, MESSAGE_TYPE eMessageType);
  void UpdateMessageBox();
  void OnPressMessageBoxButton(GameObject& button);
  bool CalcBuyItem(int nRemoveMoney, bool bUseCash);
  void InitVariable();
  void InitMessageBox();
  void InitNotify();
  void InitRandomBoxItem();
  void UpdateNotify();
  void BuyCharacter(int nSlot);
  // A timed notice of a text id (the usual way the lobby says no).
  void ShowNotice(int nTextID);
  void ShowOkNotice(int nTextID);

  // --- World map and game launch ---
  void SetSelectWorld();
  void UpdateMapPointer();
  void OnPressStage01Button();
  void OnPressStage02Button();
  void OnPressStage03Button();
  void OnPressStage04Button();
  void OnPressStage05Button();
  void OnPressPreviewCloseButton();
  void EnableMapPreview(bool bEnable, int nStage);
  void OnPressGameMode();
  void OnPressDayButton(GameObject& button);
  void OnPressModeSelect(GameObject& button);
  void OnPressStartButton();
  void OnPressInfinityStart();
  void OnGameStart();
  void RefreshWorldTexts();

  // --- Timed recoveries ---
  void UpdateRecover();
  void UpdateStaminaRecover();
  void OnPressedRecoverTimeView();
  void OnReleaseRecoverTimeView();
  void OnPressAddGold();
  void OnPressAddCash();
  void OnPressAddStamina();
  static std::string CountdownText(const std::string& strPrefix, int nTotal, int nElapsed);

  // --- Store ---
  void OnPressStoreSubTab(GameObject& button);
  void OnPressBuyRandomBox(GameObject& button);
  void OpenRandomBoxItem(int nType);
  int OpenRandomBoxWeapon(bool bViewAquireImg);
  void OnPressBuyItemClose();
  void UpdateRandomItemBoxEffect();
  void OnPressBuyGoldButton(GameObject& button);
  void CalcBuyGold(int nAddGold, int nRemoveCash);
  void OnPressOpenWeaponItem(GameObject& button);
  void OnPressCloseWeponItem();
  void OnPressBuyWeaponItem();
  void ShowRevealItem(int nItemID, bool bOwnSize);

  // --- Inventory and overview ---
  void OnPressInventoryInfo(GameObject& button);
  void OnPressInvenListClose();
  void OnPressInvenEquipWeapon(GameObject& button);
  void OnPressInvenEquipItem(GameObject& button);
  void OnPressInvenInfoWeapon(GameObject& button);
  void OnPressInvenInfoItem(GameObject& button);
  void OnPressItemInfoClose();
  void RefreshIventroyEquipedWeaponInfo();
  void RefreshIventroyEquipedItemInfo();
  void RefreshOverviewEquipInfo();
  void OnEquipItemInfo(GameObject& button);
  void OnEquipItemInfoClose();

  // --- Enchant and repair ---
  void RefreshInvenInfoWeapon(int nID);
  void OnPressEnchantItem(GameObject& button);
  void OnPressEnchantClose();
  void OnEquipItemRepair();
  void OnEquipItemRepairAD();
  void ComputeRepairCost();

  // --- Characters ---
  void OnPressCharacterInfoPopup(GameObject& button);
  void OnPressCharacterInfoClose();
  void OnPressCharacterSelect();
  void OnPressSelectChar01Button();
  void OnPressSelectChar02Button();
  void OnPressSelectChar03Button();
  void OnPressSelectChar04Button();
  void SetSelectCharacter(int nSelect);
  void SetPicture(int nSelect);
  GameObject* CharacterFigure(int nSlot);

  // --- Attendance ---
  void InitAttendance();
  void OnPressAttendance();
  void EnableAttendance(bool bEnable);
  void OnPressAttendanceCheck();
  void OnPressAttendanceReward();
  void AttendanceReward();
  void AttendRewardGold(int nGold);
  void AttendRewardCash(int nCash);
  void AttendRewardItem(int nItemID);

  // --- Options ---
  void InitOptionMenu();
  void OnPressOptionMenuButton();
  void OnPressOptionClose();
  void OnPressSoundControl();
  void OnPressMusicControl();
  void OnPressChangeLanguage();
  void OnPressChangeGraphics(GameObject& button);
  void OnPressFaceBook();
  void UpdateOption();
  void InitGraphicsOption();
  void RefreshGraphicsLabel();

  // --- Adverts ---
  void InitADS();
  void RequestRewardBasedVideo();
  void RequestInterstitialAd();
  void OnClickShowRewardVideo(ADS_REWARD eReward);
  void OnClickShowVideoADS(ADS_REWARD eReward);
  void OnShowInterstitialAd();
  void UpdateADSReward();
  void UpdateADSInter();
  void UpdateADSMessage();
  void OnPressItemExtraction() {}
  void OnAdsShowResultCallBack() {}
  void HandleRewardBasedVideoLoaded() {}
  void HandleRewardBasedVideoFailedToLoad(const std::string& strMessage);
  void HandleRewardBasedVideoOpened() {}
  void HandleRewardBasedVideoStarted() {}
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication() {}
  void HandleOnInterstitialAdClosed();

  // --- Rankings ---
  void OnPressRankListButton(GameObject& button);
  void ShowRankTable();
  void OnPressNameChangePopup();
  void OnPressNameRegButton();
  void InitTodayTopRank();
  void UpdateNetwork();

  // --- Sound (kept in one place until the sound manager lands) ---
  void PlayLobbyMusic();

  // Shell
  LOBBY_STATUS m_eLobbyStatus = LOBBY_STATUS::e_WORLDMAP;
  int32_t m_nCharacterID = 1001;
  MessageBoxType m_eMessagBoxType = MessageBoxType::e_Disable;
  MESSAGE_TYPE m_eMessageType = MESSAGE_TYPE::e_None;
  float m_fMessageTime = 0.0f;
  std::string m_strMessage;
  bool m_bAttendanceNotifyBlink = true;
  bool m_bAttendCheckNotifyBlink = true;
  bool m_bAttendRewardNotifyBlink = true;
  bool m_bRandomBoxNotifyBlink = true;
  Vector3 m_vecLobbyCharDefaultPos{-370.0f, -230.0f, -50.0f};

  // World map
  int32_t m_nStage = 1;
  int32_t m_nDay = 1;
  int32_t m_nClearDay = 0;
  bool m_bPressDayButton = false;
  float m_fMapPointerPosCount = 0.0f;
  bool m_bMapPreview = false;

  // Recoveries
  DateTime m_tStaminaUsedTime;
  DateTime m_tRandomBoxTime;
  DateTime m_tAddCashTime;
  DateTime m_tAddGoldTime;
  int32_t m_nStaminaRecoverTime = 0;
  std::string m_strStaminaRecoverTime;
  int32_t m_nRandomBoxRecoverTime = 0;
  int32_t m_nAddCashRecoverTime = 0;
  int32_t m_nAddGoldRecoverTime = 0;
  std::string m_strRandomBoxRecoverTime;
  std::string m_strAddCashRecoverTime;
  std::string m_strAddGoldRecoverTime;
  bool m_bRandomBoxRecover = false;
  bool m_bAddCashRecover = false;
  bool m_bAddGoldRecover = false;
  float m_fAddCashRecoverViewTime = 0.0f;
  float m_fAddGoldRecoverViewTime = 0.0f;

  // Store
  BUY_ITEM m_eBuyItemType = BUY_ITEM::e_None;
  bool m_bStoreWeponListEnable = true;
  int32_t m_nBuyWeaponID = 0;
  int32_t m_nLastBoxItemID = 0;  // what the last box or draw showed (0 for none)

  // Inventory, enchant, repair
  int32_t m_nSelectedSlot = 0;
  int32_t m_nInvenSelectItemID = 0;
  int32_t m_nEnchantID = 0;
  int32_t m_nRepairCost = 0;

  // Characters
  int32_t m_nSelectCharacter = 0;
  Vector3 m_vecPrvCharScale{1.0f, 1.0f, 1.0f};

  // Attendance
  bool m_bEnableAttendance = false;

  // Options
  bool m_bOptionMenu = false;

  // Adverts
  std::string m_ads_appId;
  std::string m_ads_reward_id;
  std::string m_ads_interstitial_id;
  ADS_REWARD m_eADS_RewardType = ADS_REWARD::e_GOLD;
  bool m_bADSReward = false;
  bool m_bADSinterstitial = false;
  int32_t m_nADSButtonCount = 0;
  bool m_bADSMessage = false;
  std::string m_strADSMessage;

  // Rankings
  std::string m_strPendingName;

  // Scene change asked for by the lobby ("Loading"), kept for tools and tests.
  std::string m_strRequestedScene;

 private:
  template <class T>
  T* W(std::string_view name);
  Widget* Obj(std::string_view name);
  void FindWidgets();
  std::string Text(int nID);
  bool Korean() const;
  bool SaveAccount();
  void LoadScene(const std::string& strScene);
  void PulseMarker(Sprite* spr, bool& bBlink, float fDt);
  // Shared start checks: stamina, weapon durability; then the wear.
  bool CheckStartAndWear();
  void StartCommon();
  void FillWeaponSlotTexts(bool bOverview);
  void ApplyWeaponRepairAD();

  reflect::ScopedRoot m_Root;
  RewardedVideoSubscription m_RewardedVideoCallbacks;
  int m_nTokInterClosed = 0;
  std::shared_ptr<InterstitialAd> m_ads_interstitialAd;

 public:
  // Widgets, found once at start-up (the fixed parts of the lobby's layout).
  Widget *m_menuWorld = nullptr, *m_menuOverview = nullptr, *m_menuInventory = nullptr, *m_menuCharacter = nullptr,
         *m_menuStore = nullptr;
  Button *m_ibWorldBtn = nullptr, *m_ibOverviewBtn = nullptr, *m_ibInventoryBtn = nullptr,
         *m_ibCharacterBtn = nullptr, *m_ibStoreBtn = nullptr;
  GameObjectRef m_objPlayer_01, m_objPlayer_02, m_objPlayer_03, m_objPlayer_04;
  Sprite* m_sprPicture = nullptr;
  Label *m_lbName = nullptr, *m_lbLevel = nullptr, *m_lbGold = nullptr, *m_lbCash = nullptr,
        *m_lbStamina = nullptr;
  Widget* m_objMessageBox = nullptr;
  Label* m_lbMessage = nullptr;
  Button *m_ibMessageYes = nullptr, *m_ibMessageNo = nullptr, *m_ibMessageOK = nullptr;
  Widget* m_objLoading = nullptr;
  Sprite *m_sprAttendanceNew = nullptr, *m_sprAttendCheckNew = nullptr, *m_sprAttendRewardNew = nullptr;
  Sprite *m_sprRadomBoxNotify_Title = nullptr, *m_sprRadomBoxNotify_Sub = nullptr,
         *m_sprRadomBoxNotify_Button = nullptr;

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
  Label *m_lbStoryMode = nullptr, *m_lbInfinityMode = nullptr, *m_lbInfinityStart = nullptr, *m_lbRanking = nullptr,
        *m_lbRankName = nullptr, *m_lbRankButtonText = nullptr;

  Label *m_lbStaminaRecover = nullptr, *m_lbFreeStatminaCharge = nullptr, *m_lbFreeCashCharge = nullptr,
        *m_lbFreeGoldCharge = nullptr;
  Label *m_lbAddCash_Time = nullptr, *m_lbAddGold_Time = nullptr, *m_lbRandomBox_Time = nullptr;
  Button* m_ibRadomBox_AD = nullptr;

  Widget *m_objStoreTabRandomBox = nullptr, *m_objStoreTabBuyGold = nullptr;
  Button *m_ibRandomBoxTab = nullptr, *m_ibBuyGoldTab = nullptr;
  Widget* m_objBuyRandomItem = nullptr;
  Sprite *m_sprBuyItemEffect = nullptr, *m_sprBuyItemPic = nullptr;
  Label *m_lbBuyItemName = nullptr, *m_lbBuyItemComment = nullptr, *m_lbBuyItemClose = nullptr;
  Widget *m_objStoreWeaponList = nullptr, *m_objStoreWeaponPopup = nullptr;
  Label *m_lbStoreWeaponName = nullptr, *m_lbStoreWeaponPrice = nullptr, *m_lbStoreWeaponState = nullptr;
  Sprite* m_sprStoreWeaponPic = nullptr;
  StoreWeaponItemAddList* m_StoreWeaponList = nullptr;

  Widget *m_objInvenItemEquipInfo = nullptr, *m_objInvenItemList = nullptr, *m_objInvenItemGrid = nullptr;
  InventoryItemAddList* m_InvenList = nullptr;
  Widget *m_objInventoryWeaponInfoPopup = nullptr, *m_objInventoryItemInfoPopup = nullptr;
  std::array<Sprite*, 3> m_sprInvenWeapon3{};  // m_sprInvenPistol, m_sprInvenPrimary, m_sprInvenBackup
  std::array<Label*, 3> m_lbInvenWeaponLv3{}, m_lbInvenWeaponDur3{}, m_lbInvenWeaponState3{};
  std::array<Sprite*, 3> m_sprItemSlotPic{};
  std::array<Label*, 3> m_lbItemSlotName{}, m_lbItemSlotStacks{};
  Sprite* m_sprInvenItem = nullptr;
  Label *m_lbInvenItemName = nullptr, *m_lbInvenItemStack = nullptr, *m_lbInvenItemState = nullptr,
        *m_lbInvenItemEquip = nullptr, *m_lbInvenItemClose = nullptr, *m_lbInvenClose = nullptr;
  Widget *m_objOverview = nullptr, *m_objOverviewPopup = nullptr;
  std::array<Sprite*, 3> m_sprOverWeapon3{};  // m_sprPistol, m_sprPrimary, m_sprBackup
  std::array<Label*, 3> m_lbOverWeaponLv3{}, m_lbOverWeaponDur3{}, m_lbOverWeaponState3{};
  Label *m_lbDps01 = nullptr, *m_lbDps02 = nullptr, *m_lbExp01 = nullptr, *m_lbHealth01 = nullptr,
        *m_lbHealth02 = nullptr;
  Sprite* m_sprOverviewWeapon = nullptr;
  Label *m_lbOverviewWeaponName = nullptr, *m_lbOverviewWeaponLv = nullptr, *m_lbOverviewWeaponState = nullptr;

  Sprite* m_sprInvenWeapon = nullptr;
  Label *m_lbInvenWeaponName = nullptr, *m_lbInvenWeaponLv = nullptr, *m_lbInvenWeaponDur = nullptr,
        *m_lbInvenWeaponState = nullptr;
  Label *m_lbEnchatCostGold = nullptr, *m_lbEnchatCostCash = nullptr, *m_lbEnchatCostMat = nullptr;
  Sprite* m_sprEnachantMat = nullptr;
  Label *m_lbEnchantGoldRate = nullptr, *m_lbEnchantCashRate = nullptr, *m_lbEnchantClose = nullptr;
  Label *m_lbOverviewWeaponDur = nullptr, *m_lbRepairCost = nullptr, *m_lbADRepairText = nullptr,
        *m_lbRepairButton = nullptr, *m_lbADRepairButton = nullptr, *m_lbRepairClose = nullptr;

  Widget *m_objCharacterMenu = nullptr, *m_objCharacterPopupInfo = nullptr;
  Label *m_lbCharName = nullptr, *m_lbCharInfo = nullptr, *m_lbCharSelect = nullptr;
  Sprite* m_sprUnlockMoneyIcon = nullptr;
  std::array<Sprite*, 4> m_sprSelectMark{};

  Widget* m_objAttendance = nullptr;
  std::array<AttendanceButton*, 28> m_btnAttendance{};
  Button *m_btnAttendanceCheck = nullptr, *m_btnAttendanceReward = nullptr;
  Label *m_lbAttendance = nullptr, *m_lbAttendanceCheck = nullptr, *m_lbAttendanceReward2X = nullptr,
        *m_lbAttendanceClose = nullptr;

  Widget* m_objOptionMenu = nullptr;
  Label *m_lbSound = nullptr, *m_lbMusic = nullptr, *m_lbLanguage = nullptr, *m_lbGraphics = nullptr,
        *m_lbControl = nullptr, *m_lbControlEasy = nullptr, *m_lbControlNormal = nullptr;
  Toggle *m_tgControlEasy = nullptr, *m_tgControlNormal = nullptr;

  Widget* m_objRankNamePopup = nullptr;
  Label* m_lbRankNameMessage = nullptr;
  InputField* m_inputRankName = nullptr;
  RankUserAddList* m_RankList = nullptr;
};

const reflect::TypeInfo& ReflectType(const LobbyScene*);

// Registers the controller "LobbyScene", its handlers and the lobby's list prefabs.
// Safe to call more than once.
void RegisterLobbyScene();

}  // namespace gw
