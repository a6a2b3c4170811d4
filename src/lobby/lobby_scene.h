#pragma once

// The lobby: one controller for the screens between games. Its handlers are split by
// topic over lobby_scene_*.cpp (shell, world map, recoveries, store, inventory, enchant
// and repair, characters, attendance, options, adverts, rankings); the state, widgets and
// logic of most topics live in parts it owns (lobby_parts.h), to which those handlers
// forward, and every screen speaks through the one message box (lobby_message_box.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/enums.h"
#include "lobby/lobby_context.h"
#include "lobby/lobby_message_box.h"
#include "lobby/lobby_parts.h"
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
class InterstitialAd;

class LobbyScene : public Behaviour {
 public:
  static constexpr int STAMINA_RECOVER_SECONDS = 3600;
  static constexpr float NOTICE_SECONDS = LobbyMessageBox::NOTICE_SECONDS;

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
  bool m_bRandomBoxNotifyBlink = true;
  Vector3 m_vecLobbyCharDefaultPos{-370.0f, -230.0f, -50.0f};

  // The topics' own state and widgets.
  LobbyMessageBox m_MessageBox;
  LobbyWorldMap m_World;
  LobbyStore m_Store;
  LobbyInventory m_Inventory;
  LobbyEnchant m_Enchant;
  LobbyAttendance m_Attendance;
  LobbyOptions m_Options;
  LobbyRanks m_Ranks;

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

  // Characters
  int32_t m_nSelectCharacter = 0;
  Vector3 m_vecPrvCharScale{1.0f, 1.0f, 1.0f};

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

  // Scene change asked for by the lobby ("Loading"), kept for tools and tests.
  std::string m_strRequestedScene;

 private:
  template <class T>
  T* W(std::string_view name);
  Widget* Obj(std::string_view name);
  // What the parts may reach of the scene, for one call.
  LobbyContext Ctx();
  void FindWidgets();
  std::string Text(int nID);
  bool Korean() const;
  bool SaveAccount();
  void LoadScene(const std::string& strScene);
  void PulseMarker(Sprite* spr, bool& bBlink, float fDt);
  // The selected character's figure, shown again once a list or popup closes.
  void ShowSelectedFigure();
  void ApplyWeaponRepairAD();

  reflect::ScopedRoot m_Root;
  RewardedVideoSubscription m_RewardedVideoCallbacks;
  int m_nTokInterClosed = 0;
  std::shared_ptr<InterstitialAd> m_ads_interstitialAd;

 public:
  // The shell's widgets, the recoveries', the characters' and the adverts'; the other
  // topics' sit in their parts.
  Widget *m_menuWorld = nullptr, *m_menuOverview = nullptr, *m_menuInventory = nullptr, *m_menuCharacter = nullptr,
         *m_menuStore = nullptr;
  Button *m_ibWorldBtn = nullptr, *m_ibOverviewBtn = nullptr, *m_ibInventoryBtn = nullptr,
         *m_ibCharacterBtn = nullptr, *m_ibStoreBtn = nullptr;
  GameObjectRef m_objPlayer_01, m_objPlayer_02, m_objPlayer_03, m_objPlayer_04;
  Sprite* m_sprPicture = nullptr;
  Label *m_lbName = nullptr, *m_lbLevel = nullptr, *m_lbGold = nullptr, *m_lbCash = nullptr,
        *m_lbStamina = nullptr;
  Sprite *m_sprRadomBoxNotify_Title = nullptr, *m_sprRadomBoxNotify_Sub = nullptr,
         *m_sprRadomBoxNotify_Button = nullptr;

  Label *m_lbStaminaRecover = nullptr, *m_lbFreeStatminaCharge = nullptr, *m_lbFreeCashCharge = nullptr,
        *m_lbFreeGoldCharge = nullptr;
  Label *m_lbAddCash_Time = nullptr, *m_lbAddGold_Time = nullptr, *m_lbRandomBox_Time = nullptr;
  Button* m_ibRadomBox_AD = nullptr;

  Widget *m_objCharacterMenu = nullptr, *m_objCharacterPopupInfo = nullptr;
  Label *m_lbCharName = nullptr, *m_lbCharInfo = nullptr, *m_lbCharSelect = nullptr;
  Sprite* m_sprUnlockMoneyIcon = nullptr;
  std::array<Sprite*, 4> m_sprSelectMark{};
};

const reflect::TypeInfo& ReflectType(const LobbyScene*);

// Registers the controller "LobbyScene", its handlers and the lobby's list prefabs.
// Safe to call more than once.
void RegisterLobbyScene();

}  // namespace gw
