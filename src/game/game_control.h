#pragma once

// The controller of one game scene (a story day or night, the infinity map). It keeps the
// frame (set-up, per-frame order, sounds) and the controls and camera; the state of each
// other topic lives in a part it owns (screens, clock, spawner, weapons, items, results,
// adverts) that the frame calls in its places. The handlers the buttons,
// the actors and the driver know stay on the controller and hand over to their part.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "actors/game_reports.h"
#include "actors/weapon_poses.h"
#include "data/enums.h"
#include "data/table_records.h"
#include "game/game_adverts.h"
#include "game/game_clock.h"
#include "game/game_hud.h"
#include "game/game_items.h"
#include "game/game_results.h"
#include "game/game_spawner.h"
#include "game/game_weapons.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/access.h"

namespace gw {

class Account;
struct AudioClip;
class Button;
class Camera;
class GameObject;
class Label;
class Panel;
class PlayerControl;
class Slider;
class Sprite;
class Toggle;
class Transform;

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class GameControl : public Behaviour, public GameReports {
 public:
  GameControl();
  ~GameControl() override;

  // What the actors report (game_control_reports.cpp).
  void OnZombieSpawned() override;
  void OnZombieHit(ZombieHitBy eBy) override;
  void OnZombieKilled(const ZombieKill& kill) override;
  void OnZombiesCalled(int nCount, float fDistance) override;
  bool OnItemPickedUp(int nItemID) override;
  void OnAmmunitionBox() override;
  void OnMoneyPickedUp(int nGold, int nFreeCash) override;
  void OnShotFired() override;
  void OnInstantMessage(const std::string& strMessage) override;
  WEAPON_TYPE SelectedWeaponType() const override;

  // Engine life.
  void Awake() override;
  void Start() override;  // the set-up
  void Update() override;  // the per-frame order
  void OnDestroy() override;  // scene end

  // ---------------------------------------------------------------- frame
  void InitGraphicsOption();
  void LoadSound();

  // ---------------------------------------------------------------- handed to the parts
  // Called by actors: a boomer's call, picked-up items, the ammunition box and the line
  // a pickup shows.
  int SpawnNormalZombies(int nCount, float fDistance);
  bool SetEquipDropItem(int nItemID);
  void SetAmmoBox();
  void SetInstanceMessage(const std::string& strMessage);
  // Reaches the result (only the first call of a game acts).
  void SetResult(bool bEnable);
  // Button handlers.
  void OnPressPauseMenu();
  void OnPressResume();
  void OnpressBackToLobby();
  void OnPressMessageBoxButton(GameObject& button);
  void OnButtonFirePress();
  void OnButtonFireRelease();
  void OnButtonPunchPress();
  void OnButtonPunchRelease();
  void OnButtonReloadWeapon();
  void OnButtonChangeWeapon();
  void OnGrenadeThrow();
  void OnPressItemSlot(GameObject& button);
  void OnClickShowRewardVideo();
  void OnPressResultPopup();
  void OnShowInterstitialAd();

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

  // ---------------------------------------------------------------- helpers
  // The character's actor, or nullptr when there is none (yet, or any more).
  PlayerControl* Player() const;
  Transform* PlayerTransform() const;
  Camera* MainCamera() const;
  // Heading (yaw, degrees) for stick axes: atan2(-x, -y) turned a quarter.
  static float StickHeading(float x, float y);

  // ================================================================ frame fields
  GameObjectRef m_objPlayer;
  PLAYER_STATUS m_ePlayerStaus = PLAYER_STATUS::e_STOP;
  bool m_bMoveStop = true;
  float m_fIdleTime = 0.0f;
  bool m_bPlayerDead = false;
  Camera* m_MiniMapCamera = nullptr;
  Sprite* m_sprInGameMap = nullptr;  // the minimap's picture, hidden with its camera
  AudioClipPtr m_acBGM;
  AudioClipPtr m_acAmbiance;
  AudioClipPtr m_acHeartBeat;
  std::array<AudioClipPtr, 2> m_acResult{};

  // ================================================================ controls fields
  bool m_bHaveStaminaItem = false;
  // Desktop builds also read the keyboard while no stick is touched.
  bool m_bKeyboardControl = false;
  float m_JoyStickX = 0.0f;
  float m_JoyStickY = 0.0f;
  GameObjectRef m_objOneStickButtonPad;
  bool m_bOneStickButtonPadParent = false;
  Vector3 m_vecCameraFixedPos{9.0f, 10.0f, 0.0f};

  // ================================================================ the parts
  GameHud m_Hud{*this};
  GameClock m_Clock{*this};
  GameSpawner m_Spawner{*this};
  GameWeapons m_Weapons{*this};
  GameItems m_Items{*this};
  GameResults m_Results{*this};
  GameAdverts m_Adverts{*this};

 private:
  // Binds the widget fields to the scene's HUD (creating it from its layout when the
  // scene does not hold one) and the cameras.
  void BindScene();
  void ApplyMovementStick(float x, float y, bool bAimStick, float fAimX, float fAimY, float fSlideFactor);
  void PlayMoveAnimation(bool bMove);
  void SetPlayerHeading(float fYaw);
  reflect::ScopedRoot m_Root;
  Ref<PlayerControl> m_Player;
};

const reflect::TypeInfo& ReflectType(const GameControl*);

// Registers GameControl with the scene controller registry and its button handlers, so a
// scene file naming "GameControl" gets it and the driver can call its handlers.
void RegisterGameControl();

}  // namespace gw
