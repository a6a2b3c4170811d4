// Reflection tables of the actors, and the driver roots "PlayerControl" (the character
// of the current scene) and "ZombieManager" (its first living zombie).

#include "actors/monster_damage_view.h"
#include "actors/player_control.h"
#include "actors/weapon_poses.h"
#include "actors/zombie_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/reflect/access.h"

namespace gw {

namespace {
using reflect::Json;

// Writes a vector as [x, y, z], the same shape VecFromJson accepts, so a value read from a table
// can be written back unchanged.
Json VecJson(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// Returns an empty string on success and the error text otherwise. The checks all come before the
// assignment, so a rejected value leaves v untouched: [1, 2] fails on its size and [1, "a", 3] on
// its second element. Whole numbers pass is_number and are converted to float.
std::string VecFromJson(Vector3& v, const Json& j) {
  if (!j.is_array() || j.size() != 3) return "expected [x, y, z]";
  for (const Json& e : j) {
    if (!e.is_number()) return "expected [x, y, z]";
  }
  v = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return "";
}

// An object is shown by its name alone, or as null for an empty reference. Two objects that share
// a name can't be told apart in the output.
Json ObjectName(const GameObjectRef& o) { return o != nullptr ? Json(o->name()) : Json(nullptr); }
}  // namespace

// #F turns the member's name into the reflected name, so renaming a member also renames its
// property. The macro expands to a bare Property(...) call and is therefore written after a dot in
// the builder chain. It supplies both a getter and a setter.
#define GW_VEC(T, F) \
  Property(#F, [](const T& o) { return VecJson(o.F); }, [](T& o, const Json& j) { return VecFromJson(o.F, j); })
// Passes a getter and no setter, because a name is not enough to rebuild an object reference.
#define GW_OBJ(T, F) Property(#F, [](const T& o) { return ObjectName(o.F); })

// The pointer parameter is unnamed and never read; its type alone selects the overload for a
// record, as in the other ReflectType functions here.
const reflect::TypeInfo& ReflectType(const WeaponTransform*) {
  using T = WeaponTransform;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost only the lookup. Each weapon has a position and a rotation entry.
  static const reflect::TypeInfo t = reflect::RecordBuilder<T>("WeaponTransform")
                                         .GW_VEC(T, PistolPos).GW_VEC(T, PistolRot)
                                         .GW_VEC(T, ShotgunPos).GW_VEC(T, ShotgunRot)
                                         .GW_VEC(T, M4Pos).GW_VEC(T, M4Rot)
                                         .GW_VEC(T, AK47Pos).GW_VEC(T, AK47Rot)
                                         .GW_VEC(T, UZIPos).GW_VEC(T, UZIRot)
                                         .GW_VEC(T, RiflePos).GW_VEC(T, RifleRot)
                                         .GW_VEC(T, SniperPos).GW_VEC(T, SniperRot)
                                         .Build();
  return t;
}

// Covers the same seven weapons as WeaponTransform, but with positions only. A weapon added to one
// table normally needs its line in the other too.
const reflect::TypeInfo& ReflectType(const FirePosition*) {
  using T = FirePosition;
  static const reflect::TypeInfo t = reflect::RecordBuilder<T>("FirePosition")
                                         .GW_VEC(T, PistolPos).GW_VEC(T, ShotgunPos).GW_VEC(T, M4Pos)
                                         .GW_VEC(T, AK47Pos).GW_VEC(T, UZIPos).GW_VEC(T, RiflePos)
                                         .GW_VEC(T, SniperPos)
                                         .Build();
  return t;
}

// Vectors go through GW_VEC to get the [x, y, z] form, while plain members are handed to Field as
// member pointers.
const reflect::TypeInfo& ReflectType(const MonsterDamageView*) {
  using T = MonsterDamageView;
  static const reflect::TypeInfo t = reflect::RecordBuilder<T>("MonsterDamageView")
                                         .GW_VEC(T, m_vecPosition)
                                         .GW_VEC(T, m_vecFixedPos)
                                         .Field("m_fDamageFixedPos", &T::m_fDamageFixedPos)
                                         .Field("m_fViewCount", &T::m_fViewCount)
                                         .Field("m_bEnable", &T::m_bEnable)
                                         .Build();
  return t;
}

// Unlike the macros, Field takes its name as a typed string, so a renamed member must have its
// string changed by hand or the reflected name stays the old one. The object members appear as
// names and cannot be set through this table.
const reflect::TypeInfo& ReflectType(const ZombieManager*) {
  using T = ZombieManager;
  static const reflect::TypeInfo t = reflect::RecordBuilder<T>("ZombieManager")
                                         .GW_OBJ(T, m_objPlayer)
                                         .GW_OBJ(T, m_objGrenade)
                                         .Field("m_fPlayerDistanceX", &T::m_fPlayerDistanceX)
                                         .Field("m_fPlayerDistanceZ", &T::m_fPlayerDistanceZ)
                                         .Field("m_fPlayerDelayLoad", &T::m_fPlayerDelayLoad)
                                         .Field("m_bCollision", &T::m_bCollision)
                                         .Field("m_fCollisionTime", &T::m_fCollisionTime)
                                         .Field("m_fHowlSoundTime", &T::m_fHowlSoundTime)
                                         .Field("m_fHowlSoundRandTime", &T::m_fHowlSoundRandTime)
                                         .Field("m_bAttack", &T::m_bAttack)
                                         .Field("m_bMove", &T::m_bMove)
                                         .Field("m_bEating", &T::m_bEating)
                                         .Field("m_fAttackTime", &T::m_fAttackTime)
                                         .Field("m_fAttackAngle", &T::m_fAttackAngle)
                                         .Field("m_nAttackFlag", &T::m_nAttackFlag)
                                         .Field("m_eMoveType", &T::m_eMoveType)
                                         .Field("m_fAddMoveSpeed", &T::m_fAddMoveSpeed)
                                         .Field("m_fColRotateSpeed", &T::m_fColRotateSpeed)
                                         .GW_OBJ(T, m_objHPBar)
                                         .Field("m_fHPViewCount", &T::m_fHPViewCount)
                                         .GW_OBJ(T, m_objDamage)
                                         .Field("m_bNoPieceDamage", &T::m_bNoPieceDamage)
                                         .Field("m_fNoPieceDamageCount", &T::m_fNoPieceDamageCount)
                                         .Field("m_eClass", &T::m_eClass)
                                         .Field("m_bAlarmEvent", &T::m_bAlarmEvent)
                                         .Field("m_bDayOverEvent", &T::m_bDayOverEvent)
                                         .Field("m_bNightEvent", &T::m_bNightEvent)
                                         .Field("m_fMaxHP", &T::m_fMaxHP)
                                         .Field("m_fHP", &T::m_fHP)
                                         .Field("m_bDead", &T::m_bDead)
                                         .Field("m_fDeadTime", &T::m_fDeadTime)
                                         .Field("m_nDeadMotion", &T::m_nDeadMotion)
                                         .Field("m_strAniName", &T::m_strAniName)
                                         .Field("m_fAniPlayTime", &T::m_fAniPlayTime)
                                         .Field("m_bPoison", &T::m_bPoison)
                                         .Field("m_bPoisonEnd", &T::m_bPoisonEnd)
                                         .Field("m_fPoisonTime", &T::m_fPoisonTime)
                                         .Field("m_fCheckTime", &T::m_fCheckTime)
                                         .Field("m_fPlayerDistance", &T::m_fPlayerDistance)
                                         .Field("m_nDamageRate", &T::m_nDamageRate)
                                         .Field("m_eMonsterSoundType", &T::m_eMonsterSoundType)
                                         .Build();
  return t;
}

// Mixes three kinds of entry: object names from GW_OBJ, members given to Field, and a hand-written
// property for the target list, which is a container of references and so fits neither form.
const reflect::TypeInfo& ReflectType(const PlayerControl*) {
  using T = PlayerControl;
  static const reflect::TypeInfo t =
      reflect::RecordBuilder<T>("PlayerControl")
          .GW_OBJ(T, m_objCharacter)
          .GW_OBJ(T, m_objWeaponRootJnt)
          .Field("m_wtTransform", &T::m_wtTransform)
          .Property("m_lstTargetZombies",
                    [](const T& o) {
                      // The array is rebuilt on every read. An empty reference is kept as null
                      // instead of being skipped, so positions and length match the list: three
                      // targets with an empty second one give [name, null, name].
                      Json names = Json::array();
                      for (const GameObjectRef& z : o.m_lstTargetZombies) names.push_back(ObjectName(z));
                      return names;
                    })
          .Field("m_fZombieFindTime", &T::m_fZombieFindTime)
          .Field("m_bUsedWeapon", &T::m_bUsedWeapon)
          .Field("m_bEnableWeapon", &T::m_bEnableWeapon)
          .Field("m_eSelectWeapon", &T::m_eSelectWeapon)
          .Field("m_nID", &T::m_nID)
          .Field("m_nSelectSlot", &T::m_nSelectSlot)
          .Field("m_nLevel", &T::m_nLevel)
          .Field("m_fMaxHP", &T::m_fMaxHP)
          .Field("m_fHP", &T::m_fHP)
          .Field("m_fMaxEndurance", &T::m_fMaxEndurance)
          .Field("m_fEndurance", &T::m_fEndurance)
          .Field("m_fSpeed", &T::m_fSpeed)
          .Field("m_bDead", &T::m_bDead)
          .Field("m_bOnClearTag", &T::m_bOnClearTag)
          .Build();
  return t;
}

#undef GW_VEC
#undef GW_OBJ

// Registers only the callbacks; no object is looked up here, so this can run before a world
// exists.
void RegisterActorReflectionRoots() {
  // The initialiser of a function-local static runs once, which is what makes a second call do
  // nothing.
  static const bool bRegistered = [] {
    // The lookup starts from World::Current() each time the root is resolved, so after a scene
    // change it finds the new scene's character. With no world, no object tagged "Player" or no
    // PlayerControl on it, the result is an empty Ref.
    reflect::RegisterRoot("PlayerControl", [] {
      World* w = World::Current();
      GameObjectRef p = w != nullptr ? w->FindWithTag("Player") : GameObjectRef();
      PlayerControl* pc = p != nullptr ? p->GetComponent<PlayerControl>() : nullptr;
      return pc != nullptr ? reflect::MakeRef(*pc) : reflect::Ref{};
    });
    reflect::RegisterRoot("ZombieManager", [] {
      World* w = World::Current();
      if (w == nullptr) return reflect::Ref{};
      // Takes the first match in the order the search returns, which is not a choice by distance.
      // Once that zombie dies the root resolves to another one, so successive reads may describe
      // different zombies.
      for (GameObjectRef& z : w->FindGameObjectsWithTag("Enemy")) {
        ZombieManager* zm = z->GetComponent<ZombieManager>();
        // An "Enemy" object without a ZombieManager on itself is passed over, as is a dead zombie
        // still present in the scene.
        if (zm != nullptr && !zm->IsDead()) return reflect::MakeRef(*zm);
      }
      return reflect::Ref{};
    });
    // The value carries no meaning; it only gives the static something to be initialised with.
    return true;
  }();
  (void)bRegistered;
}

}  // namespace gw
