// GameControl's fields by name, for the driver ("GameControl.m_fPlayTimer"), the save
// dump and the inspector. The fields of the parts are listed as the controller's own, so
// the paths do not name the parts.

#include "game/game_control.h"

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

// Written in the order x, y, z, the same form SetPlayerPosition takes, so a position that was read
// can be written back unchanged.
reflect::Json VectorJson(const Vector3& v) { return reflect::Json::array({v.x, v.y, v.z}); }

// Places the character directly, with no walking in between. The returned text is the error, and
// an empty one means success. Every check comes before the move, so a refused value leaves the
// character where it was.
std::string SetPlayerPosition(GameControl& g, const reflect::Json& v) {
  Transform* t = g.PlayerTransform();
  // Tested before the value, so without a character this is the answer even to a malformed
  // position.
  if (t == nullptr) return "there is no character";
  // The order of the tests matters: the elements are looked at only once the value is known to be
  // an array of exactly three. [1, 2] fails on its size and [1, 2, "3"] on its last element. Whole
  // numbers pass as well as fractions.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    return "expected [x, y, z]";
  }
  // Only the position changes; the heading and the movement state stay as they are. The next
  // UpdateMovement goes on from the new place.
  t->SetPosition(Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
  return {};
}

// Serves both views of the character. In the angles the yaw is the second number, the one
// SetPlayerHeading sets.
reflect::Json PlayerJson(const GameControl& g, bool position) {
  const Transform* t = g.PlayerTransform();
  // Without a character the view reads as JSON null, so a reader can tell "no character" from a
  // character standing at the origin.
  if (t == nullptr) return nullptr;
  return VectorJson(position ? t->position() : t->eulerAngles());
}

// Looks the marker up by name at each read, so it needs no pointer kept in the controller and
// follows a marker that is replaced. Without one the result is null.
reflect::Json MarkerJson(const GameControl& g) {
  const Sprite* marker = ui::Find<Sprite>(g.world(), "spr_MapPlayer");
  if (marker == nullptr) return nullptr;
  // The numbers are local to the marker's parent, so they are places on the map and not in the
  // world.
  return reflect::Json::array({marker->LocalX(), marker->LocalY()});
}

}  // namespace

// The argument is there for its type alone, so that overloading picks this function. It is not
// named or read, and a null pointer will do.
const reflect::TypeInfo& ReflectType(const GameControl*) {
  using G = GameControl;
  // Built on the first call and shared by later ones, so the list is the same for every
  // controller. The quoted names are the paths used from outside: renaming one breaks whoever asks
  // for it, while moving a field to another part only needs its two member pointers changed. A
  // single member pointer means the controller's own field; a pair names the part first and the
  // field inside it second. Properties are computed at each read, and PlayerPosition is the only
  // one given a setter.
  static const reflect::TypeInfo info =
      reflect::RecordBuilder<G>("GameControl")
          .Field("m_ePlayerStaus", &G::m_ePlayerStaus)
          .Field("m_bMoveStop", &G::m_bMoveStop)
          .Field("m_fIdleTime", &G::m_fIdleTime)
          .Field("m_bPlayerDead", &G::m_bPlayerDead)
          .Field("m_bCritical", &G::m_Hud, &GameHud::m_bCritical)
          .Field("m_fHeartBeatTime", &G::m_Hud, &GameHud::m_fHeartBeatTime)
          .Field("m_bHeartBeat", &G::m_Hud, &GameHud::m_bHeartBeat)
          .Field("m_bPauseEnable", &G::m_Hud, &GameHud::m_bPauseEnable)
          .Field("m_eMessagBoxType", &G::m_Hud, &GameHud::m_eMessagBoxType)
          .Field("m_eMessageType", &G::m_Hud, &GameHud::m_eMessageType)
          .Field("m_fMessageTime", &G::m_Hud, &GameHud::m_fMessageTime)
          .Field("m_strMessage", &G::m_Hud, &GameHud::m_strMessage)
          .Field("m_fInstanceMessageTime", &G::m_Hud, &GameHud::m_fInstanceMessageTime)
          .Field("m_fPlayTimer", &G::m_Clock, &GameClock::m_fPlayTimer)
          .Field("m_fTimerPlayTimer", &G::m_Clock, &GameClock::m_fTimerPlayTimer)
          .Field("m_fTimerPlayCount", &G::m_Clock, &GameClock::m_fTimerPlayCount)
          .Field("m_fTimerRate", &G::m_Clock, &GameClock::m_fTimerRate)
          .Field("m_fTimeSecPoint", &G::m_Clock, &GameClock::m_fTimeSecPoint)
          .Field("m_bDayOver", &G::m_Clock, &GameClock::m_bDayOver)
          .Field("m_bDayOverBG", &G::m_Clock, &GameClock::m_bDayOverBG)
          .Field("m_fZombieSpawnCount", &G::m_Spawner, &GameSpawner::m_fZombieSpawnCount)
          .Field("m_nZombieSpawnAddCount", &G::m_Spawner, &GameSpawner::m_nZombieSpawnAddCount)
          .Field("m_fAutoMonsterSpawnCount", &G::m_Spawner, &GameSpawner::m_fAutoMonsterSpawnCount)
          .Field("m_fAutoSpawnUnlimitCount", &G::m_Spawner, &GameSpawner::m_fAutoSpawnUnlimitCount)
          .Field("m_nAutoSpawnUnlimitZombie", &G::m_Spawner, &GameSpawner::m_nAutoSpawnUnlimitZombie)
          .Field("m_fCarAlarmTime", &G::m_Spawner, &GameSpawner::m_fCarAlarmTime)
          .Field("m_bHaveStaminaItem", &G::m_bHaveStaminaItem)
          .Field("m_bKeyboardControl", &G::m_bKeyboardControl)
          .Field("m_JoyStickX", &G::m_JoyStickX)
          .Field("m_JoyStickY", &G::m_JoyStickY)
          .Field("m_bOneStickButtonPadParent", &G::m_bOneStickButtonPadParent)
          .Property("m_vecCameraFixedPos", [](const G& g) { return VectorJson(g.m_vecCameraFixedPos); })
          .Field("m_stWeapon", &G::m_Weapons, &GameWeapons::m_stWeapon)
          .Field("m_nLeftBullet", &G::m_Weapons, &GameWeapons::m_nLeftBullet)
          .Field("m_nWeaponSelectSlot", &G::m_Weapons, &GameWeapons::m_nWeaponSelectSlot)
          .Field("m_eWeaponType", &G::m_Weapons, &GameWeapons::m_eWeaponType)
          .Field("m_eAttackStatus", &G::m_Weapons, &GameWeapons::m_eAttackStatus)
          .Field("m_fReFire", &G::m_Weapons, &GameWeapons::m_fReFire)
          .Field("m_fReFireTime", &G::m_Weapons, &GameWeapons::m_fReFireTime)
          .Field("m_bReFire", &G::m_Weapons, &GameWeapons::m_bReFire)
          .Field("m_fReload", &G::m_Weapons, &GameWeapons::m_fReload)
          .Field("m_fReloadTime", &G::m_Weapons, &GameWeapons::m_fReloadTime)
          .Field("m_bReload", &G::m_Weapons, &GameWeapons::m_bReload)
          .Field("m_fUpdateBullet", &G::m_Weapons, &GameWeapons::m_fUpdateBullet)
          .Field("m_fCritical", &G::m_Weapons, &GameWeapons::m_fCritical)
          .Field("m_bPunch", &G::m_Weapons, &GameWeapons::m_bPunch)
          .Field("m_fPunchTime", &G::m_Weapons, &GameWeapons::m_fPunchTime)
          .Field("m_nItemSlot", &G::m_Items, &GameItems::m_nItemSlot)
          .Field("m_bItemTypeConsume", &G::m_Items, &GameItems::m_bItemTypeConsume)
          .Field("m_bGrenade", &G::m_Items, &GameItems::m_bGrenade)
          .Field("m_fGrenadeTime", &G::m_Items, &GameItems::m_fGrenadeTime)
          .Field("m_bResult", &G::m_Results, &GameResults::m_bResult)
          .Field("m_bResultPopup", &G::m_Results, &GameResults::m_bResultPopup)
          .Field("m_fResultOpenCount", &G::m_Results, &GameResults::m_fResultOpenCount)
          .Field("m_fResultScore", &G::m_Results, &GameResults::m_fResultScore)
          .Field("m_fResultGold", &G::m_Results, &GameResults::m_fResultGold)
          .Field("m_fResultExp", &G::m_Results, &GameResults::m_fResultExp)
          .Field("m_nStartExp", &G::m_Results, &GameResults::m_nStartExp)
          .Field("m_nResultStarCount", &G::m_Results, &GameResults::m_nResultStarCount)
          .Field("m_fResultPoint", &G::m_Results, &GameResults::m_fResultPoint)
          .Field("m_bResultPaid", &G::m_Results, &GameResults::m_bResultPaid)
          .Field("m_fResultStar1Scale", &G::m_Results, &GameResults::m_fResultStar1Scale)
          .Field("m_fResultStar2Scale", &G::m_Results, &GameResults::m_fResultStar2Scale)
          .Field("m_fResultStar3Scale", &G::m_Results, &GameResults::m_fResultStar3Scale)
          .Field("m_fResultTextScale", &G::m_Results, &GameResults::m_fResultTextScale)
          .Field("m_bADSMessage", &G::m_Adverts, &GameAdverts::m_bADSMessage)
          .Field("m_bADSReward", &G::m_Adverts, &GameAdverts::m_bADSReward)
          .Field("m_bADSinterstitial", &G::m_Adverts, &GameAdverts::m_bADSinterstitial)
          .Field("m_strADSMessage", &G::m_Adverts, &GameAdverts::m_strADSMessage)
          .Field("m_ads_appId", &G::m_Adverts, &GameAdverts::m_ads_appId)
          .Field("m_ads_reward_id", &G::m_Adverts, &GameAdverts::m_ads_reward_id)
          .Field("m_ads_interstitial_id", &G::m_Adverts, &GameAdverts::m_ads_interstitial_id)
          // Views for the driver and the inspector.
          .Property("PlayerPosition", [](const G& g) { return PlayerJson(g, true); }, SetPlayerPosition)
          .Property("PlayerEulerAngles", [](const G& g) { return PlayerJson(g, false); })
          .Property("MiniMapMarker", MarkerJson)
          .Property("TimeScale", [](const G& g) { return reflect::Json(g.world().time().timeScale()); })
          .Build();
  // The table is static, so callers may keep the reference.
  return info;
}

}  // namespace gw
