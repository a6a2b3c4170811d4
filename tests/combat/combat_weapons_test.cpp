// Weapons in a running game: records from the loadout, reload, firing, the weapon change,
// punches and how attacks share the action step.

#include "combat_fixture.h"

namespace gw {
namespace {

// Runs the weapon logic over game time and checks clips, spare bullets, attack state and the
// objects that attacks create. LoadArmed starts a game with the usual pair of weapons; Arm then
// overwrites the selected weapon's values, so it has to come after loading, which fills the
// records from the loadout. Tests call the button handlers directly and use Step and Seconds to
// let reloads, shots, punches and throws progress. Timed checks sit a little before and after the
// expected moment, not on it, which leaves room for the length of a frame.
class WeaponsGame : public CombatGame {
 public:
  // A pistol in slot 0 and an AK in slot 1, selected.
  void LoadArmed() {
    Equip(0, 1901);
    Equip(1, 2201);
    Load();
    // A failed assert leaves this helper only. The check matters because Selected and Spare, and
    // so Arm, work on the selected weapon.
    ASSERT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 1);
  }
  // The selected weapon's clip, spare bullets and timings set by hand.
  void Arm(int nClip, int nLoaded, int nSpare, float fRefire = 0.2f, float fReload = 1.0f) {
    Selected().nBullet = nClip;
    Selected().nCurrBullet = nLoaded;
    Spare() = nSpare;
    // The two timings sit beside the weapon records, not in them, so they are set separately from
    // the clip.
    gc().m_Weapons.m_fReFire = fRefire;
    gc().m_Weapons.m_fReload = fReload;
  }
};

TEST_F(WeaponsGame, RecordsComeFromTheLoadoutWithMagazineItemsOnEveryWeapon) {
  dm().GetAccount().m_nCharSelectSlot = 1;  // no character bonus on an AK
  Equip(0, 1901);
  Equip(1, 2201, 10);
  Equip(2, 2503);
  EquipItem(0, 1201, 5);
  EquipItem(1, 1202, 5);
  // Added magazines belong to one slot: slot 1 expects nCurrMagazine to be nMagazine + 2, while
  // nMagazine itself holds just the table value and the item bonus.
  Character().SetAddMagazine(1, 2);
  Load();
  const WeaponData& table = dm().GetWeaponData();
  const int bonus = dm().GetItemData().GetGauge(1201) + dm().GetItemData().GetGauge(1202);
  ASSERT_EQ(bonus, 3);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    const Weapons& w = gc().m_Weapons.m_stWeapon[s];
    EXPECT_EQ(w.nMagazine, table.GetMagazine(w.nID) + bonus);
    EXPECT_EQ(w.nCurrMagazine, w.nMagazine + Character().GetAddMagazine(s));
    EXPECT_EQ(w.nCurrBullet, w.nBullet);
    EXPECT_EQ(gc().m_Weapons.m_nLeftBullet[s], w.nBullet * w.nCurrMagazine);
  }
  const Weapons& ak = gc().m_Weapons.m_stWeapon[1];
  EXPECT_EQ(ak.nLevel, 10);
  EXPECT_EQ(ak.nBullet, 57);  // 1.9 x 30
  // The cast cuts the fraction off. A table damage of 40, for example, gives 40 * 0.9 = 36, then
  // 1.45 * 36 = 52.2, so 52.
  EXPECT_EQ(ak.nDamage, static_cast<int>(1.45f * (static_cast<float>(table.GetDamage(2201)) * 0.9f)));
  EXPECT_EQ(gc().m_Weapons.m_eWeaponType, WEAPON_TYPE::e_AK47);
  EXPECT_FLOAT_EQ(gc().m_Weapons.m_fReFire, ak.fRefire);
}

TEST_F(WeaponsGame, ReloadMovesWhatTheSpareBulletsAllow) {
  struct Case {
    int nSpare, nClipAfter, nSpareAfter;
  };
  // The clip lacks 20 bullets. With 12 spare all 12 move, giving 22 and 0; with 25 spare 20 move,
  // giving 30 and 5.
  for (const Case& c : {Case{12, 22, 0}, Case{25, 30, 5}}) {
    SCOPED_TRACE(c.nSpare);
    LoadArmed();
    Arm(30, 10, c.nSpare);
    gc().OnButtonReloadWeapon();
    EXPECT_TRUE(gc().m_Weapons.m_bReload);
    // Arm's default reload takes 1 second, so the checks at 0.5 and 1.1 seconds fall on either
    // side of its end.
    Seconds(0.5f);
    EXPECT_EQ(Selected().nCurrBullet, 10) << "the clip fills only when the reload completes";
    Seconds(0.6f);
    EXPECT_FALSE(gc().m_Weapons.m_bReload);
    EXPECT_EQ(Selected().nCurrBullet, c.nClipAfter);
    EXPECT_EQ(Spare(), c.nSpareAfter);
  }
}

TEST_F(WeaponsGame, ReloadButtonNeedsRoomAndSpareBullets) {
  LoadArmed();
  // The two refusals are tested apart: first a full clip with bullets to spare, then a clip with
  // room but nothing to fill it.
  Arm(30, 30, 10);
  gc().OnButtonReloadWeapon();
  EXPECT_FALSE(gc().m_Weapons.m_bReload);
  Arm(30, 5, 0);
  gc().OnButtonReloadWeapon();
  EXPECT_FALSE(gc().m_Weapons.m_bReload);
}

TEST_F(WeaponsGame, HoldingFireShootsOncePerIntervalUntilTheClipIsEmpty) {
  LoadArmed();
  Arm(30, 3, 0, 0.2f);
  // The counter may not start at zero, so shots are counted from this value.
  const int fired = dm().m_nFireCount;
  gc().OnButtonFirePress();
  Step(1);
  EXPECT_EQ(Selected().nCurrBullet, 2);
  EXPECT_EQ(Count("bullet_rifle"), 1);
  EXPECT_GT(Character().GetAttack(), 0) << "each shot rolls the character's attack";
  Seconds(0.1f);
  EXPECT_EQ(Selected().nCurrBullet, 2) << "not ready again before the interval";
  // By now 1.1 seconds have passed, time for more than three shots at 0.2 seconds each; the three
  // loaded bullets set the limit.
  Seconds(1.0f);
  EXPECT_EQ(Selected().nCurrBullet, 0);
  EXPECT_FALSE(gc().m_Weapons.m_bReload) << "no spare bullets: no reload";
  EXPECT_EQ(dm().m_nFireCount - fired, 3);
  // The button is still held, so this second shows that an empty clip without spares stays silent.
  Seconds(1.0f);
  EXPECT_EQ(dm().m_nFireCount - fired, 3);
}

TEST_F(WeaponsGame, TheLastBulletStartsAReloadWhenSpareBulletsRemain) {
  LoadArmed();
  Arm(30, 1, 40);
  gc().OnButtonFirePress();
  Step(1);
  EXPECT_EQ(Selected().nCurrBullet, 0);
  EXPECT_TRUE(gc().m_Weapons.m_bReload);
  EXPECT_TRUE(gc().m_Weapons.m_bReFire);
  // The reload moves 30 of the 40 spare bullets, leaving 10, and the held button fires one: 30 - 1
  // = 29. The check must come before the next interval of 0.2 seconds ends, or a second shot would
  // make it 28.
  Seconds(1.1f);
  EXPECT_EQ(Selected().nCurrBullet, 29) << "the held button fires again after the reload";
  EXPECT_EQ(Spare(), 10);
}

TEST_F(WeaponsGame, ShotsWithoutDamageRangeDealTheDamageOrTwiceIt) {
  LoadArmed();
  Weapons& w = gc().m_Weapons.m_stWeapon[1];
  w.nDamage = 40;
  w.nDamageRange = 0;
  gc().m_Weapons.m_fCritical = 10.0f;
  bool sawPlain = false, sawCritical = false;
  // Whether a shot is critical is random, so many rolls are made until both results have very
  // likely appeared; any value other than 40 or 80 ends the test at once.
  for (int i = 0; i < 300; ++i) {
    gc().m_Weapons.SetPlayerToMonsterDamage(1);
    const int a = Character().GetAttack();
    ASSERT_TRUE(a == 40 || a == 80) << a;
    sawPlain |= a == 40;
    sawCritical |= a == 80;
  }
  EXPECT_TRUE(sawPlain);
  EXPECT_TRUE(sawCritical);
}

TEST_F(WeaponsGame, WeaponChangeSkipsEmptySlotsAndCancelsAReload) {
  Equip(0, 1901);
  Equip(2, 2201);
  Load();
  ASSERT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 2);
  Arm(30, 10, 50);
  gc().OnButtonReloadWeapon();
  ASSERT_TRUE(gc().m_Weapons.m_bReload);
  // From slot 2 the search wraps round to 0. The next change passes over the empty slot 1 and
  // returns to 2.
  gc().OnButtonChangeWeapon();
  EXPECT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 0);
  EXPECT_EQ(gc().m_Weapons.m_eWeaponType, WEAPON_TYPE::e_PISTOL);
  EXPECT_FALSE(gc().m_Weapons.m_bReload) << "the change cancels the reload";

  // Back to the AK with an empty clip: it starts a reload of its own.
  gc().m_Weapons.m_stWeapon[2].nCurrBullet = 0;
  gc().OnButtonChangeWeapon();
  EXPECT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 2);
  EXPECT_TRUE(gc().m_Weapons.m_bReload);
}

TEST_F(WeaponsGame, WeaponChangeWithOnlySlotZeroArmedKeepsIt) {
  Equip(0, 1901);
  Load();
  ASSERT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 0);
  // With no other armed slot the search has to come back to where it began.
  gc().OnButtonChangeWeapon();
  EXPECT_EQ(gc().m_Weapons.m_nWeaponSelectSlot, 0);
}

TEST_F(WeaponsGame, OnePressGivesOnePunch) {
  LoadArmed();
  gc().OnButtonPunchPress();
  Step(1);
  EXPECT_EQ(Count("punch"), 1);
  Seconds(0.3f);
  EXPECT_EQ(Count("punch"), 0) << "a punch lives a tenth of a second";
  EXPECT_TRUE(gc().m_Weapons.m_bPunch);
  Seconds(0.3f);
  EXPECT_FALSE(gc().m_Weapons.m_bPunch);
  EXPECT_EQ(gc().m_Weapons.m_eAttackStatus, ATTACK_STATUS::e_STOP);
  // No release was sent, so this extra wait shows that a button still down does not punch again.
  Seconds(0.5f);
  EXPECT_EQ(Count("punch"), 0);
}

TEST_F(WeaponsGame, APunchWaitsForTheReloadOfAStandingCharacter) {
  LoadArmed();
  Arm(30, 10, 50, 0.2f, 0.5f);
  Step(2);  // standing for a second frame
  gc().OnButtonReloadWeapon();
  gc().OnButtonPunchPress();
  Seconds(0.3f);
  EXPECT_EQ(Count("punch"), 0);
  // The punch is pending: its timer must not run while the reload does.
  EXPECT_FLOAT_EQ(gc().m_Weapons.m_fPunchTime, 0.0f);
  // At 0.55 seconds the 0.5 second reload is over and the punch object, which lives a tenth of a
  // second, still exists. A later check would miss it.
  Seconds(0.25f);
  EXPECT_FALSE(gc().m_Weapons.m_bReload);
  EXPECT_EQ(Count("punch"), 1);
}

TEST_F(WeaponsGame, ThrowInterruptedByFireCreatesNoGrenade) {
  LoadArmed();
  gc().OnGrenadeThrow();
  // The shot must come before half a second, when the throw would create its grenade.
  Seconds(0.2f);
  gc().OnButtonFirePress();
  Seconds(1.0f);
  gc().OnButtonFireRelease();
  Seconds(1.5f);
  EXPECT_FALSE(gc().m_Items.m_bGrenade);
  EXPECT_EQ(Count("Grenade"), 0);
}

TEST_F(WeaponsGame, AThrowCreatesItsGrenadeAfterHalfASecondAndEndsAfterOneAndAHalf) {
  LoadArmed();
  gc().OnGrenadeThrow();
  Seconds(0.4f);
  EXPECT_EQ(Count("Grenade"), 0);
  Seconds(0.2f);
  EXPECT_EQ(Count("Grenade"), 1);
  // The attack state ends when the grenade appears, but m_bGrenade stays set until the whole throw
  // is over.
  EXPECT_EQ(gc().m_Weapons.m_eAttackStatus, ATTACK_STATUS::e_STOP);
  EXPECT_TRUE(gc().m_Items.m_bGrenade);
  Seconds(1.0f);
  EXPECT_FALSE(gc().m_Items.m_bGrenade);
}

TEST_F(WeaponsGame, FireThatCannotShootHoldsTheThrowTimer) {
  LoadArmed();
  // With no loaded and no spare bullets, pressing fire can neither shoot nor start a reload, so
  // the throw is held instead of cancelled.
  Arm(30, 0, 0);
  gc().OnGrenadeThrow();
  Seconds(0.2f);
  gc().OnButtonFirePress();
  const float held = gc().m_Items.m_fGrenadeTime;
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(gc().m_Items.m_fGrenadeTime, held);
  EXPECT_TRUE(gc().m_Items.m_bGrenade);
  // Releasing the button lets the timer go on from its held value, so another 1.5 seconds are
  // enough to finish the throw.
  gc().OnButtonFireRelease();
  Seconds(1.5f);
  EXPECT_FALSE(gc().m_Items.m_bGrenade);
}

TEST_F(WeaponsGame, LabelsShowSpareBulletsAndClip) {
  LoadArmed();
  Arm(30, 12, 48);
  Seconds(0.2f);
  ASSERT_NE(gc().m_Weapons.m_lbMagazine, nullptr);
  EXPECT_EQ(gc().m_Weapons.m_lbMagazine->GetText(), "B:48");
  EXPECT_EQ(gc().m_Weapons.m_lbBullet->GetText(), "12/30");
  // The spare count is still 48, so the changed label must follow from nCurrMagazine alone.
  Selected().nCurrMagazine = 9999;
  Seconds(0.2f);
  EXPECT_EQ(gc().m_Weapons.m_lbMagazine->GetText(), "B    :    OO");
}

}  // namespace
}  // namespace gw
