// The frame of a game: construction, set-up in its fixed order and the per-frame order.

#include "game/game_control.h"

#include <string>

#include "actors/combat_prefabs.h"
#include "actors/player_control.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "data/graphics_rule.h"
#include "game/in_game_map.h"
#include "platform/ads/advertising.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/random/random.h"
#include "platform/scene/controller_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

constexpr float kMainCameraCull = 36.0f;
constexpr float kMiniMapCameraCull = 8.0f;
const Vector3 kDefaultPlayerPosition{-133.0f, 0.0f, 125.0f};

struct CharacterChoice {
  const char* resource;
  const char* portrait;
};
constexpr CharacterChoice kCharacters[4] = {
    {"Character/Player_04", "ui_face_02"},
    {"Character/Player_05", "ui_face_03"},
    {"Character/Player_02", "ui_face_01"},
    {"Character/Player_03", "ui_face_00"},
};

}  // namespace

GameControl::GameControl() = default;
GameControl::~GameControl() = default;

void GameControl::Awake() { m_Root = reflect::ScopedRoot("GameControl", this); }

PlayerControl* GameControl::Player() const {
  if (PlayerControl* p = m_Player.get()) return p;
  return nullptr;
}

Transform* GameControl::PlayerTransform() const {
  GameObject* player = m_objPlayer.get();
  return player != nullptr ? &player->transform() : nullptr;
}

Camera* GameControl::MainCamera() const {
  if (Camera* own = gameObject().GetComponent<Camera>()) return own;
  return world().mainCamera();
}

void GameControl::Start() {
  BindScene();
  DataManager& dm = DataManager::Instance();
  Account& account = dm.GetAccount();
  const PlatformKind platform = Device::GetPlatform();
  m_bKeyboardControl = platform == PlatformKind::Linux || platform == PlatformKind::Windows ||
                       platform == PlatformKind::MacOS;

  // 1. Adverts (the exit and the result screen use them).
  InitADS();
  // 2. Graphics level.
  InitGraphicsOption();
  // 3.
  dm.m_nGameState = GameState::PLAY;
  // 4. Draw distances.
  if (Camera* main = MainCamera()) main->SetAllLayerCullDistances(kMainCameraCull);
  if (m_MiniMapCamera != nullptr) m_MiniMapCamera->SetAllLayerCullDistances(kMiniMapCameraCull);
  // 5. Before any zombie of the scene counts itself.
  InitResult();
  // 6.
  InitStageTimer();
  // 7.
  InitPlayUI();
  // 8.
  dm.m_bVehicleAlarmEvent = false;
  // 9.
  LoadSound();
  // 10. The pad that gives the sliding directions of the normal scheme. Without its
  // resource a bare object with the default orientation serves the same purpose.
  m_objOneStickButtonPad = world().Instantiate("Character/OnStickButtonPad");
  if (!m_objOneStickButtonPad) m_objOneStickButtonPad = world().CreateGameObject("OnStickButtonPad");

  // 11. The character and its portrait.
  int slot = account.m_nCharSelectSlot;
  if (slot < 0 || slot > 3) {
    LogWarning("GameControl: character slot {} is out of range; using slot 0", slot);
    slot = 0;
  }
  m_objPlayer = world().Instantiate(kCharacters[slot].resource);
  if (m_objPlayer) {
    m_Player = m_objPlayer->ref(m_objPlayer->GetComponent<PlayerControl>());
  } else {
    LogError("GameControl: the character \"{}\" could not be created", kCharacters[slot].resource);
  }
  if (m_sprPicture != nullptr) m_sprPicture->SetSpriteName(kCharacters[slot].portrait);

  // 12. Placed at the scene's start mark when there is one.
  if (Transform* t = PlayerTransform()) {
    t->SetPosition(kDefaultPlayerPosition);
    if (GameObjectRef start = world().FindWithTag("Start")) t->SetPosition(start->transform().position());
  }

  // 13.
  if (m_lbName != nullptr) m_lbName->SetText(dm.GetPlayerData().GetName(slot + 1001));
  if (m_lbLevel != nullptr) m_lbLevel->SetText("Lv." + std::to_string(account.GetPlayer(slot).GetLevel()));

  // 14.
  m_fHeartBeatTime = 0.0f;
  if (m_sprHeartBeat != nullptr) {
    m_sprHeartBeat->Show(false);
    m_sprHeartBeat->SetAlpha(0.0f);
  }

  // 15.
  if (Transform* t = PlayerTransform()) m_objGunfirePosition = t->FindDescendant("GunFirePoint");

  // 16.
  SetEquipWeapon();
  SetEquipItem();

  // 17. The first armed slot from the selected one on; a character without any weapon
  // keeps the construction values.
  const int slotCount = account.GetPlayer(slot).GetWeaponSlotCount();
  int weaponSlot = m_nWeaponSelectSlot;
  for (int step = 0;; ++step) {
    if (weaponSlot >= 0 && weaponSlot < 3 && m_stWeapon[weaponSlot].nID >= 1) break;
    if (step >= 31) return;
    ++weaponSlot;
    if (weaponSlot >= slotCount || weaponSlot >= 3) weaponSlot = 0;
  }
  m_nWeaponSelectSlot = weaponSlot;
  SetWeapon(weaponSlot, false, true);
  m_bPunch = false;
  m_fPunchTime = 0.0f;
}

void GameControl::Update() {
  // 1.
  if (PlayerControl* p = Player()) m_bPlayerDead = p->IsDead();
  if (m_bPlayerDead) SetResult(true);
  // 2.
  UpdateHP();
  // 3., 4.
  UpdateFire();
  UpdateBullet();
  // 5.
  UpdateAction();
  // 6. A desktop also reads the keyboard while the movement stick is untouched.
  if (!m_bResult && !m_bPlayerDead) {
    ControlJoyStick();
    if (m_bKeyboardControl && Input::GetStickPhase("Joystick0") == TouchPhase::NoTouch) ControlKeyBoard();
  }
  // 7.
  ControlCamera();
  // 8., 9.
  UpdateSpawnMonster();
  UpdateAutoSpawnMonster();
  // 10.
  UpdateStageTimer();
  // 11., 12.
  UpdateResult();
  UpdateCombo();
  // 13., 14.
  UpdateInstanceMessage();
  UpdateMessageBox();
  // 15., 16.
  UpdateCarAlarmEvent();
  UpdateOption();
  // 17., 18.
  UpdateADSReward();
  UpdateADSInter();
  UpdateADSMessage();
}

void GameControl::OnDestroy() {
  // The scene ends: stop listening to the advertising service. Nothing else is saved.
  ReleaseADS();
  m_Player.reset();
}

void GameControl::InitGraphicsOption() { ApplyGraphicsOption(GraphicsScreen::e_Game, world()); }

void GameControl::LoadSound() {
  SoundManager* sound = SoundManager::Instance();
  const bool night = DataManager::Instance().m_bNight;
  const int r = Random::Int(0, 9);
  const char* music = night ? (r < 5 ? "Music/bgm_night_01" : "Music/bgm_night_02")
                            : (r < 5 ? "Music/bgm_day_01" : "Music/bgm_day_02");
  if (sound != nullptr) {
    m_acBGM = sound->LoadAudioClip(music);
    sound->PlayAudioClipBGM(m_acBGM, 1.0f);
  }
  const int b = Random::Int(0, 9);
  if (b <= 6 && sound != nullptr) {
    m_acAmbiance = sound->LoadAudioClip("Ambiance/Ambiance_0" + std::to_string(b));
    sound->PlayAudioClipBGM(m_acAmbiance, 1.0f);
  }
  if (sound != nullptr) {
    m_acResult[0] = sound->LoadAudioClip("Sound/ui/result_success");
    m_acResult[1] = sound->LoadAudioClip("Sound/ui/result_fail");
    m_acHeartBeat = sound->LoadAudioClip("Sound/player/heartbeat");
  }
}

void GameControl::BindScene() {
  World& w = world();
  if (ui::FindWidget(w, "lb_Name") == nullptr && !w.Instantiate("UI/Game/HUD")) {
    LogError("GameControl: the HUD layout \"UI/Game/HUD\" is missing; the game runs without its screens");
  }
  auto label = [&w](const char* name) { return ui::Find<Label>(w, name); };
  auto sprite = [&w](const char* name) { return ui::Find<Sprite>(w, name); };
  auto panel = [&w](const char* name) { return ui::Find<Panel>(w, name); };
  auto button = [&w](const char* name) { return ui::Find<Button>(w, name); };

  m_objPauseMenu = panel("PauseMenu");
  m_lbResume = label("lb_Resume");
  m_lbBacktoLobby = label("lb_BacktoLobby");
  m_lbControllerSetup = label("lb_ControllerSetup");
  m_lbEasyControl = label("lb_EasyControl");
  m_lbNormalControl = label("lb_NormalControl");
  m_tgEasyControl = ui::Find<Toggle>(w, "tg_EasyControl");
  m_tgNormalControl = ui::Find<Toggle>(w, "tg_NormalControl");
  m_objMessageBox = panel("MessageBox");
  m_lbMessage = label("lb_Message");
  m_ibMessageYes = button("ib_Yes");
  m_ibMessageNo = button("ib_No");
  m_ibMessageOK = button("ib_OK");
  m_lbInstanceMessage = label("lb_InstanceMessage");
  m_sprPicture = sprite("spr_Picture");
  m_lbName = label("lb_Name");
  m_lbLevel = label("lb_Level");
  m_sldHPBar = ui::Find<Slider>(w, "sld_HPBar");
  m_sldEnduranceBar = ui::Find<Slider>(w, "sld_EnduranceBar");
  m_sprHeartBeat = sprite("spr_HeartBeat");

  m_sprNight = sprite("spr_Night");
  m_sprDayOverBG = sprite("spr_DayOverBG");
  m_sprDay10 = sprite("spr_Day10");
  m_sprDay01 = sprite("spr_Day01");
  m_sprHour10 = sprite("spr_Hour10");
  m_sprHour01 = sprite("spr_Hour01");
  m_sprMin10 = sprite("spr_Min10");
  m_sprMin01 = sprite("spr_Min01");
  m_sprSecPoint = sprite("spr_SecPoint");
  m_lbPlayTimerMin = label("lb_PlayTimerMin");
  m_lbPlayTimerSec = label("lb_PlayTimerSec");
  m_lbPlayTimerPoint = label("lb_PlayTimerPoint");

  m_sprGunPic = sprite("spr_GunPic");
  m_lbMagazine = label("lb_Magazine");
  m_lbBullet = label("lb_Bullet");
  m_lbReload = label("lb_Reload");
  m_sprReload = sprite("spr_Reload");
  static const char* const kSlots[3] = {"ib_ItemSlot01Button", "ib_ItemSlot02Button", "ib_ItemSlot03Button"};
  static const char* const kIcons[3] = {"spr_ItemSlot01Icon", "spr_ItemSlot02Icon", "spr_ItemSlot03Icon"};
  for (int i = 0; i < 3; ++i) {
    m_ibItemSlot[i] = button(kSlots[i]);
    m_sprItemSlotIcon[i] = sprite(kIcons[i]);
  }
  m_objResultPopup = panel("ResultPopup");
  m_sprComboText = sprite("spr_ComboText");
  m_sprComboCount10 = sprite("spr_ComboCount10");
  m_sprComboCount1 = sprite("spr_ComboCount1");

  // The minimap: its camera looks straight down from above the main camera, into the
  // map image's corner of the screen.
  if (GameObjectRef cam = w.Find("MiniMapCamera")) m_MiniMapCamera = cam->GetComponent<Camera>();
  if (m_MiniMapCamera == nullptr) {
    GameObjectRef cam = w.CreateGameObject("MiniMapCamera");
    cam->transform().SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    m_MiniMapCamera = cam->AddComponent<Camera>();
    m_MiniMapCamera->SetRect(ViewportRect{0.76f, 0.6f, 0.22f, 0.38f});
    m_MiniMapCamera->SetDepth(1.0f);
  }
  m_sprInGameMap = sprite("spr_InGameMap");
  if (Sprite* map = m_sprInGameMap) {
    InGameMap* marker = map->gameObject().GetComponent<InGameMap>();
    if (marker == nullptr) marker = map->gameObject().AddComponent<InGameMap>();
    marker->m_sprInGameMap = map;
    marker->m_sprPlayer = sprite("spr_MapPlayer");
  }
}

void RegisterGameControl() {
  ControllerRegistry::Instance().Register<GameControl>("GameControl");
  // The bullets, punches and grenades the controller creates come with it.
  RegisterCombatPrefabs();
  UiHandlers::Register<GameControl>("OnPressPauseMenu", &GameControl::OnPressPauseMenu);
  UiHandlers::Register<GameControl>("OnPressResume", &GameControl::OnPressResume);
  UiHandlers::Register<GameControl>("OnpressBackToLobby", &GameControl::OnpressBackToLobby);
  UiHandlers::Register<GameControl>("OnPressMessageBoxButton", &GameControl::OnPressMessageBoxButton);
  UiHandlers::Register<GameControl>("OnButtonFirePress", &GameControl::OnButtonFirePress);
  UiHandlers::Register<GameControl>("OnButtonFireRelease", &GameControl::OnButtonFireRelease);
  UiHandlers::Register<GameControl>("OnButtonPunchPress", &GameControl::OnButtonPunchPress);
  UiHandlers::Register<GameControl>("OnButtonPunchRelease", &GameControl::OnButtonPunchRelease);
  UiHandlers::Register<GameControl>("OnButtonReloadWeapon", &GameControl::OnButtonReloadWeapon);
  UiHandlers::Register<GameControl>("OnButtonChangeWeapon", &GameControl::OnButtonChangeWeapon);
  UiHandlers::Register<GameControl>("OnGrenadeThrow", &GameControl::OnGrenadeThrow);
  UiHandlers::Register<GameControl>("OnPressItemSlot", &GameControl::OnPressItemSlot);
  UiHandlers::Register<GameControl>("OnClickShowRewardVideo", &GameControl::OnClickShowRewardVideo);
  UiHandlers::Register<GameControl>("OnPressResultPopup", &GameControl::OnPressResultPopup);
  UiHandlers::Register<GameControl>("OnShowInterstitialAd", &GameControl::OnShowInterstitialAd);
}

}  // namespace gw
