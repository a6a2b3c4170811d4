#pragma once

// The controller of one game scene (a story day or night, the infinity map). One class,
// split by topic over game_control_*.cpp: the frame (set-up, per-frame order, pause,
// message box, player panel), the clock, spawning, controls and camera, and the combat
// steps (weapons, items, results, adverts) that the frame calls in their places.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "actors/game_reports.h"
#include "actors/weapon_poses.h"
#include "data/enums.h"
#include "data/table_records.h"
#include "platform/ads/rewarded_video_subscription.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/access.h"

namespace gw {

class Account;
struct AudioClip;
class Button;
class InterstitialAd;
class RewardBasedVideoAd;
class Camera;
class GameObject;
class Label;
class Panel;
class PlayerControl;
class Slider;
class Sprite;
class Toggle;
class Transform;
class ZombieManager;

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class GameControl : public Behaviour, public GameReports {
 public:
  GameControl();
  ~GameControl() override;

  // What the actors report (game_control_reports.cpp).
  void OnZombiesCalled(int nCount, float fDistance) override;
  bool OnItemPickedUp(int nItemID) override;
  void OnAmmunitionBox() override;
  void OnInstantMessage(const std::string& strMessage) override;
  WEAPON_TYPE SelectedWeaponType() const override;

  // Engine life.
  void Awake() override;
  void Start() override;  // the set-up
  void Update() override;  // the per-frame order
  void OnDestroy() override;  // scene end

  // ---------------------------------------------------------------- frame
  void InitGraphicsOption();
  void InitPlayUI();
  void LoadSound();
  void UpdateHP();
  void UpdateOption();
  void OnPressPauseMenu();
  void OnPressResume();
  void OnpressBackToLobby();
  void SetMessageBox(bool bEnable, MessageBoxType Type, const std::string& strMessage, MESSAGE_TYPE eMessageType);
  void UpdateMessageBox();
  void InitMessageBox();
  void OnPressMessageBoxButton(GameObject& button);
  void SetInstanceMessage(const std::string& strMessage);
  void UpdateInstanceMessage();

  // ---------------------------------------------------------------- clock
  void InitStageTimer();
  void UpdateStageTimer();
  void UpdateStoryModeTimer();
  void UpdateInfinityModeTimer();
  void UpdateTimerUI();

  // ---------------------------------------------------------------- spawning
  // One zombie at distance 24 in a random direction around the character; false when
  // the ray toward the spot hit something (or there is no character).
  bool SpawnMonster();
  // nCount ordinary zombies at random distances from 5 to fDistance (a boomer's call).
  // Returns how many were created.
  int SpawnNormalZombies(int nCount, float fDistance);
  void UpdateSpawnMonster();
  void UpdateAutoSpawnMonster();
  void UpdateCarAlarmEvent();

  // ---------------------------------------------------------------- controls and camera
  void ControlJoyStick();
  void ControlPlayer();
  void ControlKeyboardAxis();
  void ControlKeyBoard();
  void ControlWeapon();
  void ControlCamera();
  // The movement part of the action step. False when the step must end here (standing
  // still for a second frame with the weapon reloading or not ready).
  bool UpdateMovement();

  // ---------------------------------------------------------------- combat (weapons, items)
  void SetEquipWeapon();
  void SetWeapon(int nSlot, bool WeaponView, bool bFirstLoad);
  void SetEquipItem();
  void UpdateFire();
  void UpdateBullet();
  void UpdateAction();
  void SetPunch();
  void OnButtonFirePress();
  void OnButtonFireRelease();
  void OnButtonPunchPress();
  void OnButtonPunchRelease();
  void OnButtonReloadWeapon();
  void OnButtonChangeWeapon();
  void OnGrenadeThrow();
  void OnPressItemSlot(GameObject& button);
  bool SetEquipDropItem(int nItemID);
  void SetAmmoBox();
  // Rolls the damage of one shot of a weapon slot into the selected character's attack.
  void SetPlayerToMonsterDamage(int nWeaponSlot);

  // The weapon rules as plain functions (also used by tests and tools).
  // The in-game record of one equipped weapon: the table row, the weapon's level and
  // durability, the magazine bonus of the equipped items, and the item and character
  // damage factors (1 when they do not apply).
  static Weapons WeaponRecord(const Weapons& table, int nLevel, int nDurability, int nMagazineBonus,
                              float fItemFactor, float fCharFactor);
  // The damage item and the character slot with the bonus of a weapon type (0 and -1 for
  // types without them).
  static int DamageItemOf(WEAPON_TYPE eType);
  static int BonusCharacterSlotOf(WEAPON_TYPE eType);
  // One shot's damage from the draws b (spread percent), s (0 adds, 1 takes away) and r
  // (0..99, critical below fCritical).
  static int ShotDamage(int nDamage, int b, int s, int r, float fCritical);
  // The bullet resource of a weapon type.
  static const char* BulletResource(WEAPON_TYPE eType);

  // ---------------------------------------------------------------- combo and results
  void InitResult();
  // Reaches the result (only the first call of a game acts).
  void SetResult(bool bEnable);
  void UpdateResult();
  void UpdateCombo();
  // Draws the combo caption and its two digits (n capped at 99) in white with fAlpha.
  void SetCombo(int nCombo, float fAlpha, bool bEnable);
  // The result popup's button: pays out, records progress and bests, saves, then leaves
  // through the interstitial.
  void OnPressResultPopup();

  // How a finished game is graded: points, stars (0 to 4; 4 is shown as 3) and the four
  // check marks (survived, hit rate, never at low health, kill rate).
  struct ResultGrade {
    float fHitRate = 0.0f;
    float fPoints = 0.0f;
    int nStarCount = 0;
    std::array<bool, 4> bCheck{};
  };
  static ResultGrade GradeResult(bool bAlive, bool bCritical, int nHits, int nFires, int nKills, int nZombies,
                                 int nMaxCombo);
  // Fill of the experience gauge at level nLevel with total experience nExp.
  static float ExpGaugeFill(const Account& account, int nLevel, int nExp);
  // The combo's digit sprite names (tens, ones), capped at 99.
  static std::array<std::string, 2> ComboDigitSprites(int nCombo);

  // ---------------------------------------------------------------- adverts
  void InitADS();
  void RequestRewardBasedVideo();
  void RequestInterstitialAd();
  void OnClickShowRewardVideo();
  void OnShowInterstitialAd();
  void UpdateADSReward();
  void UpdateADSInter();
  void UpdateADSMessage();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& strMessage);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleOnInterstitialAdClosed();

  // ---------------------------------------------------------------- helpers
  // The character's actor, or nullptr when there is none (yet, or any more).
  PlayerControl* Player() const;
  Transform* PlayerTransform() const;
  Camera* MainCamera() const;
  // Heading (yaw, degrees) for stick axes: atan2(-x, -y) turned a quarter.
  static float StickHeading(float x, float y);
  // The clock digits: hours and minutes of a time of day given in minutes.
  static int ClockHours(float fMinutes);
  static int ClockMinutes(float fMinutes);
  // The infinity spawner's gate and interval at elapsed time t.
  static int InfinityGate(float t, int nBase);
  static float InfinityInterval(float t);
  // Car alarm: the chance limit (a 0..9 draw must be below it) at an alarm time; 0
  // outside the windows.
  static int CarAlarmChance(float fAlarmTime);
  // Resource key of a spawned zombie from the model, colour and special draws
  // (special -1: no special draw, an ordinary zombie).
  static std::string ZombieResource(int nModel, int nColour, int nSpecial);

  // ================================================================ frame fields
  GameObjectRef m_objPlayer;
  PLAYER_STATUS m_ePlayerStaus = PLAYER_STATUS::e_STOP;
  bool m_bMoveStop = true;
  float m_fIdleTime = 0.0f;
  bool m_bPlayerDead = false;
  bool m_bCritical = false;
  float m_fHeartBeatTime = 0.0f;
  bool m_bHeartBeat = false;
  bool m_bPauseEnable = false;
  Panel* m_objPauseMenu = nullptr;
  Label* m_lbResume = nullptr;
  Label* m_lbBacktoLobby = nullptr;
  Label* m_lbControllerSetup = nullptr;
  Label* m_lbEasyControl = nullptr;
  Label* m_lbNormalControl = nullptr;
  Toggle* m_tgEasyControl = nullptr;
  Toggle* m_tgNormalControl = nullptr;
  Panel* m_objMessageBox = nullptr;
  Label* m_lbMessage = nullptr;
  Button* m_ibMessageYes = nullptr;
  Button* m_ibMessageNo = nullptr;
  Button* m_ibMessageOK = nullptr;
  MessageBoxType m_eMessagBoxType = MessageBoxType::e_None;
  MESSAGE_TYPE m_eMessageType = MESSAGE_TYPE::e_None;
  float m_fMessageTime = 0.0f;
  std::string m_strMessage;
  Label* m_lbInstanceMessage = nullptr;
  float m_fInstanceMessageTime = 0.0f;
  Sprite* m_sprPicture = nullptr;
  Label* m_lbName = nullptr;
  Label* m_lbLevel = nullptr;
  Slider* m_sldHPBar = nullptr;
  Slider* m_sldEnduranceBar = nullptr;
  Sprite* m_sprHeartBeat = nullptr;
  Camera* m_MiniMapCamera = nullptr;
  Sprite* m_sprInGameMap = nullptr;  // the minimap's picture, hidden with its camera
  AudioClipPtr m_acBGM;
  AudioClipPtr m_acAmbiance;
  AudioClipPtr m_acHeartBeat;
  std::array<AudioClipPtr, 2> m_acResult{};

  // ================================================================ clock fields
  float m_fPlayTimer = 0.0f;
  float m_fTimerPlayTimer = 0.0f;
  float m_fTimerPlayCount = 0.0f;
  float m_fTimerRate = 1.0f;
  float m_fTimeSecPoint = 0.0f;
  bool m_bDayOver = false;
  bool m_bDayOverBG = false;
  Sprite* m_sprNight = nullptr;
  Sprite* m_sprDayOverBG = nullptr;
  Sprite* m_sprDay10 = nullptr;
  Sprite* m_sprDay01 = nullptr;
  Sprite* m_sprHour10 = nullptr;
  Sprite* m_sprHour01 = nullptr;
  Sprite* m_sprMin10 = nullptr;
  Sprite* m_sprMin01 = nullptr;
  Sprite* m_sprSecPoint = nullptr;
  Label* m_lbPlayTimerMin = nullptr;
  Label* m_lbPlayTimerSec = nullptr;
  Label* m_lbPlayTimerPoint = nullptr;

  // ================================================================ spawning fields
  float m_fZombieSpawnCount = 0.0f;
  int32_t m_nZombieSpawnAddCount = 0;
  float m_fAutoMonsterSpawnCount = 0.0f;
  float m_fAutoSpawnUnlimitCount = 0.0f;
  int32_t m_nAutoSpawnUnlimitZombie = 20;
  float m_fCarAlarmTime = 0.0f;

  // ================================================================ controls fields
  bool m_bHaveStaminaItem = false;
  // Desktop builds also read the keyboard while no stick is touched.
  bool m_bKeyboardControl = false;
  float m_JoyStickX = 0.0f;
  float m_JoyStickY = 0.0f;
  GameObjectRef m_objOneStickButtonPad;
  bool m_bOneStickButtonPadParent = false;
  Vector3 m_vecCameraFixedPos{9.0f, 10.0f, 0.0f};

  // ================================================================ weapon fields
  std::array<Weapons, 3> m_stWeapon{};
  std::array<int32_t, 3> m_nLeftBullet{};
  int32_t m_nWeaponSelectSlot = 1;
  WEAPON_TYPE m_eWeaponType = WEAPON_TYPE::e_PISTOL;
  ATTACK_STATUS m_eAttackStatus = ATTACK_STATUS::e_STOP;
  float m_fReFire = 0.2f;
  float m_fReFireTime = 0.0f;
  bool m_bReFire = true;
  float m_fReload = 3.0f;
  float m_fReloadTime = 0.0f;
  bool m_bReload = false;
  float m_fUpdateBullet = 0.0f;
  float m_fCritical = 10.0f;
  bool m_bPunch = false;
  float m_fPunchTime = 0.0f;
  FirePosition m_FirePosition;
  Transform* m_objGunfirePosition = nullptr;
  Sprite* m_sprGunPic = nullptr;
  Label* m_lbMagazine = nullptr;
  Label* m_lbBullet = nullptr;
  Label* m_lbReload = nullptr;
  Sprite* m_sprReload = nullptr;

  // ================================================================ item fields
  std::array<Button*, 3> m_ibItemSlot{};
  std::array<Sprite*, 3> m_sprItemSlotIcon{};
  std::array<int32_t, 3> m_nItemSlot{};
  std::array<bool, 3> m_bItemTypeConsume{};
  bool m_bGrenade = false;
  float m_fGrenadeTime = 0.0f;

  // ================================================================ result fields
  bool m_bResult = false;
  bool m_bResultPopup = false;
  float m_fResultOpenCount = 0.0f;
  float m_fResultScore = 0.0f;
  float m_fResultGold = 0.0f;
  float m_fResultExp = 0.0f;
  int32_t m_nStartExp = 0;
  int32_t m_nResultStarCount = 0;
  float m_fResultPoint = 0.0f;  // the points behind the stars, kept for tools
  // The popup's button has paid out; a second press only leaves again.
  bool m_bResultPaid = false;
  float m_fResultStar1Scale = 2.5f;
  float m_fResultStar2Scale = 2.5f;
  float m_fResultStar3Scale = 2.5f;
  float m_fResultTextScale = 2.5f;
  Panel* m_objResultPopup = nullptr;
  Sprite* m_sprResultPopup = nullptr;
  Sprite* m_sprResultText = nullptr;
  Sprite* m_sprResultStar1 = nullptr;
  Sprite* m_sprResultStar2 = nullptr;
  Sprite* m_sprResultStar3 = nullptr;
  Sprite* m_sprResultCheck1 = nullptr;
  Sprite* m_sprResultCheck2 = nullptr;
  Sprite* m_sprResultCheck3 = nullptr;
  Sprite* m_sprResultCheck4 = nullptr;
  Sprite* m_sprResultExp = nullptr;
  Label* m_lbResultLv = nullptr;
  Label* m_lbResultExpReward = nullptr;
  Label* m_lbResultGoldReward = nullptr;
  Label* m_lbResultScoreReward = nullptr;
  Label* m_lbHitRate = nullptr;
  Label* m_lbZombieKill = nullptr;
  Label* m_lbCombo = nullptr;
  Sprite* m_sprComboText = nullptr;
  Sprite* m_sprComboCount10 = nullptr;
  Sprite* m_sprComboCount1 = nullptr;
  // The result text a starred game shows: the one the layout gives.
  std::string m_strResultTextSprite;

  // ================================================================ advert fields
  std::string m_ads_appId;
  std::string m_ads_reward_id;
  std::string m_ads_interstitial_id;
  RewardBasedVideoAd* m_ads_rewardBasedVideo = nullptr;
  std::shared_ptr<InterstitialAd> m_ads_interstitialAd;
  bool m_bADSMessage = false;
  bool m_bADSReward = false;
  bool m_bADSinterstitial = false;
  std::string m_strADSMessage;

 private:
  // Binds the widget fields to the scene's HUD (creating it from its layout when the
  // scene does not hold one) and the cameras.
  void BindScene();
  // One zombie chosen and placed by the shared draws; none when the ray hit something.
  // With bDrawDistance the distance is drawn between 5 and fDistance.
  GameObjectRef TrySpawnZombie(float fDistance, bool bSpecial, bool bDrawDistance);
  void ConfigureEventZombie(GameObject& zombie, bool bAlarm);
  void ApplyMovementStick(float x, float y, bool bAimStick, float fAimX, float fAimY, float fSlideFactor);
  void PlayMoveAnimation(bool bMove);
  void SetPlayerHeading(float fYaw);
  // Weapons and items.
  void StartReload();
  void FireWeapon(PlayerControl& player, bool bMove, bool bWeaponShown);
  void StartPunch(PlayerControl& player, bool bMove, bool bWeaponShown);
  void UpdatePunchTimer(PlayerControl* player, bool bMove);
  // Action step 4 of a throw; false when no throw is under way (the step ends).
  bool UpdateGrenadeThrow(PlayerControl* player, bool bMove);
  void UpdateGrenadeTimer(PlayerControl* player, bool bMove);
  void ClearItemSlot(int nSlot);
  void FillItemSlot(int nSlot, int nItemID, bool bUsable);
  // Results and adverts.
  void BindResultPopup();
  // Day or night progress of a won story game, reported whether or not it grew.
  void RecordStageProgress();
  void PayOutGame();
  void UpdateResultStars(float dt);
  // Scene end: the advert callbacks of this game are unsubscribed.
  void ReleaseADS();

  reflect::ScopedRoot m_Root;
  Ref<PlayerControl> m_Player;
  // Subscription tokens of the advert callbacks (0: none).
  RewardedVideoSubscription m_RewardedVideoCallbacks;
  int m_nADSInterClosedToken = 0;
  // An advert exit has asked for the lobby this frame.
  bool m_bLeavingForLobby = false;
};

const reflect::TypeInfo& ReflectType(const GameControl*);

// Registers GameControl with the scene controller registry and its button handlers, so a
// scene file naming "GameControl" gets it and the driver can call its handlers.
void RegisterGameControl();

}  // namespace gw
