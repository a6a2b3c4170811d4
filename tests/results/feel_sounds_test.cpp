// The interface and feel sounds of a real game, pressed through the driver: each moment
// plays its clip, and with the sound option off none of them plays.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/drop_item_manager.h"
#include "actors/player_control.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "result_fixture.h"

namespace gw::results_test {
namespace {

// Runs real games and counts the clips recorded in the audio backend's history. A count covers
// everything since the history was last cleared, so the tests have to control when that happens.
class FeelSounds : public ResultGame {
 protected:
  World& world() { return m_pSession->world(); }
  // The cast is unchecked: it holds only while the session runs with the headless backend.
  HeadlessAudioBackend& audio() { return static_cast<HeadlessAudioBackend&>(world().audio()); }
  int Plays(const std::string& key) {
    int n = 0;
    for (const auto& r : audio().history()) n += r.key == key;
    return n;
  }
  // Searching backwards from position 0 can match only at the start of the key.
  // "Sound/player/footstep_0" therefore counts footstep_00 to footstep_03 together, while a full
  // key also counts itself.
  int PlaysStartingWith(const std::string& prefix) {
    int n = 0;
    for (const auto& r : audio().history()) n += r.key.rfind(prefix, 0) == 0;
    return n;
  }
  // A day with a pistol and an AK on the character, the AK selected.
  void PlayArmed() {
    // The weapons are set before the scene loads, and the history is cleared last so that sounds
    // from loading and the first frame are not counted.
    gw::Player& p = account().GetPlayer(account().m_nCharSelectSlot);
    p.m_EquipWeapon[0] = {1901, 1, 30};
    p.m_EquipWeapon[1] = {2201, 1, 30};
    Play(1);
    Step(1);
    audio().ClearHistory();
  }
  // Creates the pickup far from the origin and calls its trigger by hand, so the test does not
  // depend on the character walking into it. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void Pick(const char* resource, int id) {
    GameObjectRef o = world().Instantiate(resource, Vector3(0, 0, 500), Quaternion(1, 0, 0, 0));
    ASSERT_NE(o, nullptr) << resource;
    auto* d = o->GetComponent<DropItemManager>();
    ASSERT_NE(d, nullptr);
    d->SetDropItem(id);
    d->OnTriggerEnter(gc().Player()->gameObject());
  }
};

// One row of the table: act causes the sound, key is matched as a prefix, and plays is the count
// expected with the sound on. With it off the expected count is 0.
struct Moment {
  const char* name;
  std::function<void()> act;
  const char* key;
  int plays;
};

TEST_F(FeelSounds, EachMomentPlaysItsClipAndTheSoundOptionSilencesThem) {
  const Moment moments[] = {
      {"a button press", [this] { Cmd({{"cmd", "press"}, {"button", "ib_ChangeWeapon"}}); },
       "Sound/ui/button", 1},
      {"the weapon change", [this] { Cmd({{"cmd", "press"}, {"button", "ib_ChangeWeapon"}}); },
       "Sound/weapon/change", 1},
      {"firing an empty magazine",
       [this] {
         gc().m_Weapons.m_stWeapon[gc().m_Weapons.m_nWeaponSelectSlot].nCurrBullet = 0;
         gc().m_Weapons.m_nLeftBullet[gc().m_Weapons.m_nWeaponSelectSlot] = 0;
         gc().OnButtonFirePress();
         Step(1);
       },
       "Sound/weapon/empty_click", 1},
      {"a gold pickup", [this] { Pick("Item/Items_Gold", 9998); }, "Sound/ingame/coin", 1},
      {"a cash pickup", [this] { Pick("Item/Items_Cash", 9999); }, "Sound/ingame/cash", 1},
      // One step at once, then one every 0.42 s: 0, 0.42, 0.84 in a second of walking.
      {"a second of walking",
       [this] {
         // The next step would be due at 1.26 s, after the stick is released. The second of
         // standing still thus shows that walking stops the footsteps: the count stays at 3.
         Input::SetStick("Joystick0", 0, 1, TouchPhase::Moved);
         Seconds(1.0f);
         Input::SetStick("Joystick0", 0, 0, TouchPhase::NoTouch);
         Seconds(1.0f);
       },
       "Sound/player/footstep_0", 3},
  };
  for (bool soundOn : {true, false}) {
    for (const Moment& m : moments) {
      SCOPED_TRACE(std::string(m.name) + (soundOn ? " (sound on)" : " (sound off)"));
      // Set again for every moment, because each one runs in a new session with its own account.
      account().m_bSoundOption = soundOn;
      PlayArmed();
      m.act();
      EXPECT_EQ(PlaysStartingWith(m.key), soundOn ? m.plays : 0);
      // Calling the fixture's own hooks gives the next moment a fresh session, so weapons, pickups
      // and history do not carry over. The last SetUp leaves a session for the framework's closing
      // TearDown.
      TearDown();
      SetUp();
    }
  }
}

TEST_F(FeelSounds, FootstepsTakeTheFourVariantsInTurn) {
  PlayArmed();
  Input::SetStick("Joystick0", 0, 1, TouchPhase::Moved);
  // 1.58 s of walking: steps fall at 0, 0.42, 0.84 and 1.26 s, and the fifth at 1.68 s is not
  // reached. Each variant has then played exactly once.
  Seconds(0.42f * 4 - 0.1f);
  for (const char* key : {"Sound/player/footstep_00", "Sound/player/footstep_01", "Sound/player/footstep_02",
                          "Sound/player/footstep_03"}) {
    EXPECT_EQ(Plays(key), 1) << key;
  }
  Input::SetStick("Joystick0", 0, 0, TouchPhase::NoTouch);
}

TEST_F(FeelSounds, ResultStarsRewardAndLevelUp) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    account().m_bSoundOption = soundOn;
    Play(3, true);
    gw::Player& p = account().GetPlayer(account().m_nCharSelectSlot);
    p.SetExp(400);
    // Run again after SetExp so that the counting starts from 400. With 1200 more the total is
    // 1600, which passes the limits at 500 and 1500 and makes two level-ups.
    gc().m_Results.InitResult();
    dm().m_nExp = 1200;  // two levels gained while counting
    dm().m_nHitZombie = 80;
    dm().m_nFireCount = 100;
    dm().m_nKillZombie = 13;
    dm().m_nZombieCount = 20;
    dm().m_nMaxCombo = 72;
    gc().SetResult(true);
    Seconds(6.0f);
    // Checked first, because two level-up clips can only be expected if the character really rose
    // from level 1 to 3.
    ASSERT_EQ(p.GetLevel(), 3);
    EXPECT_EQ(Plays("Sound/ui/star"), soundOn ? 3 : 0);
    EXPECT_EQ(Plays("Sound/ui/reward"), soundOn ? 1 : 0);
    EXPECT_EQ(Plays("Sound/ui/levelup"), soundOn ? 2 : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(FeelSounds, AFallenGameHasNoStarsAndNoFanfare) {
  Play(2);
  dm().m_nHitZombie = 40;
  dm().m_nFireCount = 100;
  dm().m_nKillZombie = 3;
  dm().m_nZombieCount = 10;
  dm().m_nMaxCombo = 35;
  gc().m_Hud.m_bCritical = true;
  gc().SetResult(true);
  ASSERT_EQ(gc().m_Results.m_nResultStarCount, 0);
  // The same wait as in the test with stars, long enough for every clip there, so the silence does
  // not come from stopping too early.
  Seconds(6.0f);
  EXPECT_EQ(Plays("Sound/ui/star"), 0);
  EXPECT_EQ(Plays("Sound/ui/reward"), 0);
}

}  // namespace
}  // namespace gw::results_test
