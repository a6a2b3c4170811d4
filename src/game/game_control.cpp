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
// Indexed by the account's character slot, so the order matters and the length must match the
// range check in Start.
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

// Callers must test for nullptr: the character may have failed to load, and OnDestroy clears the
// reference.
PlayerControl* GameControl::Player() const {
  if (PlayerControl* p = m_Player.get()) return p;
  return nullptr;
}

// Goes through the object, not the actor component, so it still works for a character without a
// PlayerControl.
Transform* GameControl::PlayerTransform() const {
  GameObject* player = m_objPlayer.get();
  return player != nullptr ? &player->transform() : nullptr;
}

// A camera on the controller's own object wins over the world's main camera.
Camera* GameControl::MainCamera() const {
  if (Camera* own = gameObject().GetComponent<Camera>()) return own;
  return world().mainCamera();
}

// The steps build on each other: widgets are bound before anything writes to them, and the
// character exists before it is placed and its gunfire point is looked up. The weapon search stays
// last because it can return early.
void GameControl::Start() {
  BindScene();
  DataManager& dm = DataOf(world());
  Account& account = dm.GetAccount();
  const PlatformKind platform = Device::GetPlatform();
  // Decided once here; Update uses it to choose whether the keyboard is read.
  m_bKeyboardControl = platform == PlatformKind::Linux || platform == PlatformKind::Windows ||
                       platform == PlatformKind::MacOS;

  // 1. Adverts (the exit and the result screen use them).
  m_Adverts.InitADS();
  // 2. Graphics level.
  InitGraphicsOption();
  // 3.
  dm.m_nGameState = GameState::PLAY;
  // 4. Draw distances.
  if (Camera* main = MainCamera()) main->SetAllLayerCullDistances(kMainCameraCull);
  if (m_MiniMapCamera != nullptr) m_MiniMapCamera->SetAllLayerCullDistances(kMiniMapCameraCull);
  // 5. Before any zombie of the scene counts itself.
  m_Results.InitResult();
  // 6.
  m_Clock.InitStageTimer();
  // 7.
  m_Hud.InitPlayUI();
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
  // Guards the kCharacters lookup below. Only the local slot is corrected; the account keeps its
  // stored value.
  if (slot < 0 || slot > 3) {
    LogWarning("GameControl: character slot {} is out of range; using slot 0", slot);
    slot = 0;
  }
  // A failed load does not stop the set-up. The object and actor references stay empty and the
  // later steps check for that.
  m_objPlayer = world().Instantiate(kCharacters[slot].resource);
  if (m_objPlayer) {
    m_Player = m_objPlayer->ref(m_objPlayer->GetComponent<PlayerControl>());
  } else {
    LogError("GameControl: the character \"{}\" could not be created", kCharacters[slot].resource);
  }
  // The portrait is set even when the character itself could not be created.
  if (m_Hud.m_sprPicture != nullptr) m_Hud.m_sprPicture->SetSpriteName(kCharacters[slot].portrait);

  // 12. Placed at the scene's start mark when there is one.
  if (Transform* t = PlayerTransform()) {
    // The default comes first, so a scene without a start mark still gives a defined position.
    t->SetPosition(kDefaultPlayerPosition);
    if (GameObjectRef start = world().FindWithTag("Start")) t->SetPosition(start->transform().position());
  }

  // 13.
  if (m_Hud.m_lbName != nullptr) m_Hud.m_lbName->SetText(dm.GetPlayerData().GetName(slot + 1001));
  // Uses the corrected slot, like the name above, whose table id is the slot plus 1001: slot 2
  // reads id 1003.
  if (m_Hud.m_lbLevel != nullptr) m_Hud.m_lbLevel->SetText("Lv." + std::to_string(account.GetPlayer(slot).GetLevel()));

  // 14.
  m_Hud.m_fHeartBeatTime = 0.0f;
  // Hidden and fully transparent, so no heartbeat overlay is seen at the start.
  if (Sprite* beat = m_Hud.m_sprHeartBeat) {
    beat->Show(false);
    beat->SetAlpha(0.0f);
  }

  // 15.
  if (Transform* t = PlayerTransform()) m_Weapons.m_objGunfirePosition = t->FindDescendant("GunFirePoint");

  // 16.
  m_Weapons.SetEquipWeapon();
  m_Items.SetEquipItem();

  // 17. The first armed slot from the selected one on; a character without any weapon
  // keeps the construction values.
  const int slotCount = account.GetPlayer(slot).GetWeaponSlotCount();
  // The search reads the weapon slots, so it comes after SetEquipWeapon. With three slots and slot
  // 1 selected but empty, it tries 1, 2 and then 0.
  int weaponSlot = m_Weapons.m_nWeaponSelectSlot;
  for (int step = 0;; ++step) {
    if (weaponSlot >= 0 && weaponSlot < 3 && m_Weapons.m_stWeapon[weaponSlot].nID >= 1) break;
    // Ends the search when no slot is armed, since the wrap-around would otherwise go on forever.
    // The return also skips SetWeapon and SetPunch.
    if (step >= 31) return;
    ++weaponSlot;
    // Wraps at the character's own slot count, and at 3 as well to stay inside the indices tested
    // above.
    if (weaponSlot >= slotCount || weaponSlot >= 3) weaponSlot = 0;
  }
  m_Weapons.m_nWeaponSelectSlot = weaponSlot;
  m_Weapons.SetWeapon(weaponSlot, false, true);
  m_Weapons.SetPunch();
}

// The order decides which state each step sees: death is read first, so firing, movement and the
// timers of the same frame already work with it.
void GameControl::Update() {
  // 1.
  if (PlayerControl* p = Player()) m_bPlayerDead = p->IsDead();
  // Repeated in every frame while the character is dead, which relies on SetResult acting only on
  // its first call.
  if (m_bPlayerDead) SetResult(true);
  // 2.
  m_Hud.UpdateHP();
  // 3., 4.
  m_Weapons.UpdateFire();
  m_Weapons.UpdateBullet();
  // 5.
  m_Weapons.UpdateAction();
  // 6. A desktop also reads the keyboard while the movement stick is untouched.
  if (!m_Results.m_bResult && !m_bPlayerDead) {
    // Movement stops once there is a result or the character is dead, while the camera, spawner
    // and screens below are still called.
    ControlJoyStick();
    // Runs after the stick, and only when the stick is untouched, so the two never steer in the
    // same frame.
    if (m_bKeyboardControl && Input::GetStickPhase("Joystick0") == TouchPhase::NoTouch) ControlKeyBoard();
  }
  // 7.
  ControlCamera();
  // 8., 9.
  m_Spawner.UpdateSpawnMonster();
  m_Spawner.UpdateAutoSpawnMonster();
  // 10.
  m_Clock.UpdateStageTimer();
  // 11., 12.
  m_Results.UpdateResult();
  // After UpdateResult, because the combo stops as soon as there is a result.
  m_Results.UpdateCombo();
  // 13., 14.
  m_Hud.UpdateInstanceMessage();
  m_Hud.UpdateMessageBox();
  // 15., 16.
  m_Spawner.UpdateCarAlarmEvent();
  m_Hud.UpdateOption();
  // 17., 18.
  m_Adverts.UpdateADSReward();
  m_Adverts.UpdateADSInter();
  m_Adverts.UpdateADSMessage();
}

void GameControl::OnDestroy() {
  // The scene ends: stop listening to the advertising service. Nothing else is saved.
  m_Adverts.ReleaseADS();
  // From here Player() returns nullptr, so late callers find no actor.
  m_Player.reset();
}

void GameControl::InitGraphicsOption() { ApplyGraphicsOption(GraphicsScreen::e_Game, world()); }

// Needs the night flag to be set already. Both random draws are made even without a sound manager;
// only loading and playing are skipped.
void GameControl::LoadSound() {
  SoundManager* sound = SoundManager::Of(world());
  const bool night = DataOf(world()).m_bNight;
  // Splits the draw at 5 to choose between the two tracks of the current time of day.
  const int r = Random::Int(0, 9);
  const char* music = night ? (r < 5 ? "Music/bgm_night_01" : "Music/bgm_night_02")
                            : (r < 5 ? "Music/bgm_day_01" : "Music/bgm_day_02");
  if (sound != nullptr) {
    m_acBGM = sound->LoadAudioClip(music);
    sound->PlayAudioClipBGM(m_acBGM, 1.0f);
  }
  const int b = Random::Int(0, 9);
  // The same draw decides whether there is an ambience and which one: 4 plays Ambiance_04, and
  // anything above 6 plays none.
  if (b <= 6 && sound != nullptr) {
    m_acAmbiance = sound->LoadAudioClip("Ambiance/Ambiance_0" + std::to_string(b));
    sound->PlayAudioClipBGM(m_acAmbiance, 1.0f);
  }
  if (sound != nullptr) {
    // Index 0 is success and index 1 is failure; code that plays these clips depends on that
    // order.
    m_acResult[0] = sound->LoadAudioClip("Sound/ui/result_success");
    m_acResult[1] = sound->LoadAudioClip("Sound/ui/result_fail");
    // Loaded at set-up and kept in a member, so it is ready when the heartbeat is first needed.
    m_acHeartBeat = sound->LoadAudioClip("Sound/player/heartbeat");
  }
}

void GameControl::BindScene() {
  World& w = world();
  // The name label stands for the whole HUD: if it is absent, the layout is created. This must
  // happen before the lookups below, or they would find nothing.
  if (ui::FindWidget(w, "lb_Name") == nullptr && !w.Instantiate("UI/Game/HUD")) {
    LogError("GameControl: the HUD layout \"UI/Game/HUD\" is missing; the game runs without its screens");
  }
  m_sprInGameMap = ui::Find<Sprite>(w, "spr_InGameMap");
  m_Hud.Bind();
  m_Clock.Bind();
  m_Weapons.Bind();
  m_Items.Bind();
  m_Results.Bind();

  // The minimap: its camera looks straight down from above the main camera, into the
  // map image's corner of the screen.
  if (GameObjectRef cam = w.Find("MiniMapCamera")) m_MiniMapCamera = cam->GetComponent<Camera>();
  // Also reached when the scene has an object of that name without a camera on it; a new object is
  // then created for the camera.
  if (m_MiniMapCamera == nullptr) {
    GameObjectRef cam = w.CreateGameObject("MiniMapCamera");
    cam->transform().SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    m_MiniMapCamera = cam->AddComponent<Camera>();
    // Fractions of the screen: 0.76 + 0.22 and 0.6 + 0.38 both end at 0.98, which leaves a margin
    // of 0.02 at the far edges.
    m_MiniMapCamera->SetRect(ViewportRect{0.76f, 0.6f, 0.22f, 0.38f});
    m_MiniMapCamera->SetDepth(1.0f);
  }
  if (Sprite* map = m_sprInGameMap) {
    InGameMap* marker = map->gameObject().GetComponent<InGameMap>();
    // Reuses a marker that the layout already carries, so the map never gets a second one from
    // here.
    if (marker == nullptr) marker = map->gameObject().AddComponent<InGameMap>();
    marker->m_sprInGameMap = map;
    marker->m_sprPlayer = ui::Find<Sprite>(w, "spr_MapPlayer");
  }
}

// Must run before a scene that names this controller is loaded, since the name is looked up in the
// registry.
void RegisterGameControl() {
  ControllerRegistry::Instance().Register<GameControl>("GameControl");
  // The bullets, punches and grenades the controller creates come with it.
  RegisterCombatPrefabs();
  // Pairs the name a button uses with the controller method it calls.
  struct Handler {
    const char* name;
    void (GameControl::*method)();
  };
  // The names are matched as text, so their spelling and case must stay as they are, including the
  // small p in OnpressBackToLobby.
  static constexpr Handler kHandlers[] = {
      {"OnPressPauseMenu", &GameControl::OnPressPauseMenu},
      {"OnPressResume", &GameControl::OnPressResume},
      {"OnpressBackToLobby", &GameControl::OnpressBackToLobby},
      {"OnButtonFirePress", &GameControl::OnButtonFirePress},
      {"OnButtonFireRelease", &GameControl::OnButtonFireRelease},
      {"OnButtonPunchPress", &GameControl::OnButtonPunchPress},
      {"OnButtonPunchRelease", &GameControl::OnButtonPunchRelease},
      {"OnButtonReloadWeapon", &GameControl::OnButtonReloadWeapon},
      {"OnButtonChangeWeapon", &GameControl::OnButtonChangeWeapon},
      {"OnGrenadeThrow", &GameControl::OnGrenadeThrow},
      {"OnClickShowRewardVideo", &GameControl::OnClickShowRewardVideo},
      {"OnPressResultPopup", &GameControl::OnPressResultPopup},
      {"OnShowInterstitialAd", &GameControl::OnShowInterstitialAd}};
  for (const Handler& h : kHandlers) UiHandlers::Register<GameControl>(h.name, h.method);
  // The two that are told which of their buttons was pressed.
  UiHandlers::Register<GameControl>("OnPressMessageBoxButton", &GameControl::OnPressMessageBoxButton);
  // These two take the pressed button as an argument, so their type does not fit the table above.
  UiHandlers::Register<GameControl>("OnPressItemSlot", &GameControl::OnPressItemSlot);
}

// What actors and buttons ask of the game, handed to the part that owns the topic.
int GameControl::SpawnNormalZombies(int nCount, float fDistance) {
  // The spawner's return value is passed on unchanged to the caller.
  return m_Spawner.SpawnNormalZombies(nCount, fDistance);
}
bool GameControl::SetEquipDropItem(int nItemID) { return m_Items.SetEquipDropItem(nItemID); }
void GameControl::SetAmmoBox() { m_Weapons.SetAmmoBox(); }
void GameControl::SetInstanceMessage(const std::string& strMessage) { m_Hud.SetInstanceMessage(strMessage); }
// Shared by every ending: the clock calls it at dawn and at the exit, and Update calls it on
// death, all with true. The argument therefore does not tell a win from a loss.
void GameControl::SetResult(bool bEnable) { m_Results.SetResult(bEnable); }
// The button handlers stay on the controller because they are registered as GameControl methods;
// each one only passes the press to its part.
void GameControl::OnPressPauseMenu() { m_Hud.OnPressPauseMenu(); }
void GameControl::OnPressResume() { m_Hud.OnPressResume(); }
void GameControl::OnpressBackToLobby() { m_Hud.OnpressBackToLobby(); }
void GameControl::OnPressMessageBoxButton(GameObject& button) { m_Hud.OnPressMessageBoxButton(button); }
void GameControl::OnButtonFirePress() { m_Weapons.OnButtonFirePress(); }
void GameControl::OnButtonFireRelease() { m_Weapons.OnButtonFireRelease(); }
void GameControl::OnButtonPunchPress() { m_Weapons.OnButtonPunchPress(); }
void GameControl::OnButtonPunchRelease() { m_Weapons.OnButtonPunchRelease(); }
void GameControl::OnButtonReloadWeapon() { m_Weapons.OnButtonReloadWeapon(); }
void GameControl::OnButtonChangeWeapon() { m_Weapons.OnButtonChangeWeapon(); }
void GameControl::OnGrenadeThrow() { m_Items.OnGrenadeThrow(); }
// The button object is handed on so that the items part can tell which slot was pressed.
void GameControl::OnPressItemSlot(GameObject& button) { m_Items.OnPressItemSlot(button); }
void GameControl::OnClickShowRewardVideo() { m_Adverts.OnClickShowRewardVideo(); }
void GameControl::OnPressResultPopup() { m_Results.OnPressResultPopup(); }
void GameControl::OnShowInterstitialAd() { m_Adverts.OnShowInterstitialAd(); }

}  // namespace gw
