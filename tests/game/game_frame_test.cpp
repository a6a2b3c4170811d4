// The game frame: set-up, pause, leaving by the back-to-lobby question, the message box,
// the instant message and the player panel's heartbeat warning.

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/camera/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

using GameFrame = GameFixture;

// Each test loads a small scene through the fixture, presses buttons by calling the controller's
// handlers, steps frames and then reads the HUD, clock, spawner and audio history. The session
// outlives a load while the world is replaced, so account and mode values set before Load shape
// the next game, and loading again inside a test starts another game on the same account. HUD
// pointers must be fetched again after each load. Most waits are counted in frames of 1/60 s.
TEST_F(GameFrame, SetUpPlacesTheCharacterAtTheStartMarkOrTheDefaultSpot) {
  Load("GameTest");
  EXPECT_EQ(PlayerPosition(), game_test::kStartMark);
  Load("GameTestNoStart");
  EXPECT_EQ(PlayerPosition(), Vector3(-133.0f, 0.0f, 125.0f));
}

TEST_F(GameFrame, SetUpChoosesCharacterAndPortraitBySlot) {
  struct Case {
    int slot;
    const char* object;
    const char* portrait;
  };
  // The slot order is not the order of the object or portrait numbers, so the pairing is spelled
  // out for all four slots.
  const Case cases[] = {{0, "Player_04", "ui_face_02"},
                        {1, "Player_05", "ui_face_03"},
                        {2, "Player_02", "ui_face_01"},
                        {3, "Player_03", "ui_face_00"}};
  for (const Case& c : cases) {
    dm().GetAccount().m_nCharSelectSlot = c.slot;
    // Each slot gets its own level, 3 to 6, so a label filled from the wrong slot would show.
    dm().GetAccount().GetPlayer(c.slot).SetLevel(c.slot + 3);
    Load();
    EXPECT_EQ(gc().m_objPlayer->name(), c.object);
    EXPECT_EQ(gc().m_Hud.m_sprPicture->SpriteName(), c.portrait);
    // Name ids start at 1001, so slot 2 reads the name with id 1003.
    EXPECT_EQ(gc().m_Hud.m_lbName->GetText(), dm().GetPlayerData().GetName(c.slot + 1001));
    EXPECT_EQ(gc().m_Hud.m_lbLevel->GetText(), "Lv." + std::to_string(c.slot + 3));
  }
}

TEST_F(GameFrame, SetUpStartsAFreshGame) {
  // These are leftovers of an earlier game in the same session; loading has to clear them, or a
  // new game would begin with old counts and a ringing alarm.
  dm().m_nKillZombie = 12;
  dm().m_nZombieCount = 40;
  dm().m_bVehicleAlarmEvent = true;
  Load();
  EXPECT_EQ(dm().m_nGameState, GameState::PLAY);
  EXPECT_EQ(dm().m_nKillZombie, 0);
  EXPECT_EQ(dm().m_nZombieCount, 0);
  EXPECT_FALSE(dm().m_bVehicleAlarmEvent);
  EXPECT_EQ(gc().MainCamera()->CullDistance(5), 36.0f);
  EXPECT_EQ(gc().m_MiniMapCamera->CullDistance(31), 8.0f);
  EXPECT_FALSE(gc().m_Hud.m_objPauseMenu->IsVisible());
  EXPECT_FALSE(gc().m_Hud.m_objMessageBox->IsVisible());
  EXPECT_FALSE(gc().m_Hud.m_lbInstanceMessage->IsVisible());
  EXPECT_TRUE(gc().m_objOneStickButtonPad);
  EXPECT_NE(gc().m_Weapons.m_objGunfirePosition, nullptr);
}

TEST_F(GameFrame, MusicFollowsDayOrNight) {
  for (bool night : {false, true}) {
    dm().m_bNight = night;
    Load();
    auto& audio = static_cast<HeadlessAudioBackend&>(world().audio());
    ASSERT_FALSE(audio.history().empty());
    // The first sound played after the load is expected to be the music, so a sound started
    // earlier in set-up would break this check.
    const std::string& music = audio.history().front().key;
    // A result of 0 from rfind with start position 0 means the key begins with the prefix; which
    // numbered track was drawn is left open.
    EXPECT_EQ(music.rfind(night ? "Music/bgm_night_0" : "Music/bgm_day_0", 0), 0u) << music;
    EXPECT_TRUE(audio.history().front().params.loop);
    EXPECT_TRUE(gc().m_acHeartBeat);
    EXPECT_TRUE(gc().m_acResult[0] && gc().m_acResult[1]);
  }
}

TEST_F(GameFrame, MusicOptionOffKeepsTheGameSilent) {
  dm().GetAccount().m_bMusicOption = false;
  Load();
  auto& audio = static_cast<HeadlessAudioBackend&>(world().audio());
  EXPECT_TRUE(audio.history().empty());
}

TEST_F(GameFrame, PauseFreezesTimersWhileTheTogglesStillWork) {
  dm().m_bNight = true;
  Load();
  // Two seconds of night let the timers move off their starting values, so that a reset during the
  // pause could not pass for a freeze.
  Seconds(2);
  gc().OnPressPauseMenu();
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  EXPECT_TRUE(gc().m_Hud.m_objPauseMenu->IsVisible());
  EXPECT_TRUE(gc().m_Hud.m_tgEasyControl->Value());
  EXPECT_EQ(gc().m_Hud.m_lbResume->GetText(), dm().GetText(1501));
  const float count = gc().m_Clock.m_fTimerPlayCount;
  const float clock = gc().m_Clock.m_fTimerPlayTimer;
  const float spawn = gc().m_Spawner.m_fAutoMonsterSpawnCount;
  const float idle = gc().m_Spawner.m_fZombieSpawnCount;
  const int zombies = game_test::ZombieCount(world());
  // The frames still run with their full length here; it is the time scale of 0 that must keep the
  // timers, both spawn counters and the zombie count still.
  Seconds(10);
  EXPECT_EQ(gc().m_Clock.m_fTimerPlayCount, count);
  EXPECT_EQ(gc().m_Clock.m_fTimerPlayTimer, clock);
  EXPECT_EQ(gc().m_Spawner.m_fAutoMonsterSpawnCount, spawn);
  EXPECT_EQ(gc().m_Spawner.m_fZombieSpawnCount, idle);
  EXPECT_EQ(game_test::ZombieCount(world()), zombies);

  gc().m_Hud.m_tgNormalControl->SetValue(true);
  // The toggle is read during a frame, so the account changes only after the step that follows.
  Step(1);
  EXPECT_EQ(dm().GetAccount().m_nController, 1);
  gc().m_Hud.m_tgEasyControl->SetValue(true);
  Step(1);
  EXPECT_EQ(dm().GetAccount().m_nController, 0);

  gc().OnPressResume();
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  Step(1);
  EXPECT_LT(gc().m_Clock.m_fTimerPlayCount, count);
  // Closed, the toggles no longer reach the account.
  gc().m_Hud.m_tgNormalControl->SetValue(true);
  Step(1);
  EXPECT_EQ(dm().GetAccount().m_nController, 0);
}

TEST_F(GameFrame, BackToLobbyAsksFirstAndLeavesOnlyOnYes) {
  Load();
  gc().OnPressPauseMenu();
  gc().OnpressBackToLobby();
  EXPECT_EQ(gc().m_Hud.m_strMessage, dm().GetText(1033));
  EXPECT_TRUE(gc().m_Hud.m_objMessageBox->IsVisible());
  EXPECT_TRUE(gc().m_Hud.m_ibMessageYes->IsVisible());
  EXPECT_TRUE(gc().m_Hud.m_ibMessageNo->IsVisible());
  EXPECT_FALSE(gc().m_Hud.m_ibMessageOK->IsVisible());
  EXPECT_TRUE(gc().m_Hud.m_objPauseMenu->IsVisible());
  Seconds(5);  // a question waits for its answer
  EXPECT_TRUE(gc().m_Hud.m_objMessageBox->IsVisible());

  // The handler tells the buttons apart by the game object it receives. No closes just the
  // question: the scene stays and the game remains paused, so the time scale is still 0.
  gc().OnPressMessageBoxButton(gc().m_Hud.m_ibMessageNo->gameObject());
  EXPECT_FALSE(gc().m_Hud.m_objMessageBox->IsVisible());
  Step(1);
  EXPECT_EQ(world().sceneName(), "GameTest");
  EXPECT_EQ(world().time().timeScale(), 0.0f);

  gc().OnpressBackToLobby();
  gc().OnPressMessageBoxButton(gc().m_Hud.m_ibMessageYes->gameObject());
  // The time scale is restored at once, before the scene changes on the next step; otherwise the
  // lobby would start frozen.
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  Step(1);
  EXPECT_EQ(world().sceneName(), "Lobby");
}

TEST_F(GameFrame, TimedNoticeClosesAfterJustOverTwoSeconds) {
  Load();
  gc().m_Hud.SetMessageBox(true, MessageBoxType::e_None, "hello", MESSAGE_TYPE::e_None);
  EXPECT_EQ(gc().m_Hud.m_lbMessage->GetText(), "hello");
  EXPECT_FALSE(gc().m_Hud.m_ibMessageOK->IsVisible());
  // 120 frames make 2 s and the box must still be open; two more frames, about 2.03 s, must find
  // it closed.
  Step(120);
  EXPECT_TRUE(gc().m_Hud.m_objMessageBox->IsVisible());
  Step(2);
  EXPECT_FALSE(gc().m_Hud.m_objMessageBox->IsVisible());
  EXPECT_EQ(gc().m_Hud.m_eMessagBoxType, MessageBoxType::e_Disable);
}

TEST_F(GameFrame, InstantMessageStaysFiveSecondsFromTheLatestCall) {
  Load();
  gc().SetInstanceMessage("Picked up a medkit");
  Seconds(3);
  gc().SetInstanceMessage("Picked up ammunition");
  // This is 7.9 s after the first message but only 4.9 s after the second, so the text survives
  // only if the second call restarted the timer. The next 0.2 s carry it past five seconds.
  Seconds(4.9f);
  EXPECT_TRUE(gc().m_Hud.m_lbInstanceMessage->IsVisible());
  EXPECT_EQ(gc().m_Hud.m_lbInstanceMessage->GetText(), "Picked up ammunition");
  Seconds(0.2f);
  EXPECT_FALSE(gc().m_Hud.m_lbInstanceMessage->IsVisible());
}

TEST_F(GameFrame, HeartbeatWarningByHealth) {
  struct Case {
    float fraction;
    bool warned;
    float alphaAfterOneSecond;
    int soundsInFourAndAHalfSeconds;
  };
  // Exactly 0.3 gives no warning; exactly 0.1 is the critical beat.
  const Case cases[] = {{0.5f, false, 0.0f, 0}, {0.3f, false, 0.0f, 0}, {0.2f, true, 0.5f, 2}, {0.1f, true, 1.0f, 4}};
  for (const Case& c : cases) {
    // Loading anew gives each case a fresh overlay and beat timer, which would otherwise carry
    // over from the case before.
    Load();
    auto& audio = static_cast<HeadlessAudioBackend&>(world().audio());
    player().SetHP(player().GetMaxHP() * c.fraction);
    // Clearing removes the music and other set-up sounds, leaving only what follows the health
    // change.
    audio.ClearHistory();
    Step(60);
    EXPECT_EQ(gc().m_Hud.m_bCritical, c.warned) << c.fraction;
    EXPECT_EQ(gc().m_Hud.m_sprHeartBeat->IsVisible(), c.warned) << c.fraction;
    EXPECT_NEAR(gc().m_Hud.m_fHeartBeatTime, c.alphaAfterOneSecond, 0.02f) << c.fraction;
    // With the 60 frames above this makes 270, or 4.5 s. In that time the critical beat sounds
    // four times and the milder one twice.
    Step(210);
    int beats = 0;
    for (const auto& r : audio.history()) beats += r.key == "Sound/player/heartbeat";
    EXPECT_EQ(beats, c.soundsInFourAndAHalfSeconds) << c.fraction;
  }
}

TEST_F(GameFrame, HealingAboveTheMarkLeavesTheOverlayAsItWas) {
  Load();
  player().SetHP(player().GetMaxHP() * 0.05f);
  // Half a second at 5% health raises the warning and gives the overlay a value to hold on to.
  Step(30);
  const float alpha = gc().m_Hud.m_fHeartBeatTime;
  player().SetHP(player().GetMaxHP());
  Step(60);
  // Healing stops the beat where it stands instead of hiding it, so the flag, the visibility and
  // the alpha all keep their last state.
  EXPECT_TRUE(gc().m_Hud.m_bCritical);
  EXPECT_TRUE(gc().m_Hud.m_sprHeartBeat->IsVisible());
  EXPECT_EQ(gc().m_Hud.m_fHeartBeatTime, alpha);
}

TEST_F(GameFrame, ResultCountsOnlyOnceAndClosesTheMinimap) {
  Load();
  gc().SetResult(true);
  EXPECT_TRUE(gc().m_Results.m_bResult);
  EXPECT_TRUE(dm().m_bResult);
  EXPECT_FALSE(gc().m_MiniMapCamera->enabled());
  // Clearing the session's flag by hand exposes a second write: it stays false only if the
  // controller, already holding a result, ignores the repeated call.
  dm().m_bResult = false;
  gc().SetResult(true);
  EXPECT_FALSE(dm().m_bResult);
}

TEST_F(GameFrame, DeathEndsTheGameAndStopsTheCamera) {
  Load();
  Step(1);
  const Vector3 camera = gc().MainCamera()->transform().position();
  player().m_bDead = true;
  // A camera still following would shift with this 5-unit jump, so an unchanged position shows
  // that it has stopped.
  gc().PlayerTransform()->SetPosition(PlayerPosition() + Vector3(5, 0, 0));
  Input::SetStick("Joystick0", 0.0f, 1.0f, TouchPhase::Moved);
  Step(10);
  EXPECT_TRUE(gc().m_bPlayerDead);
  EXPECT_TRUE(gc().m_Results.m_bResult);
  EXPECT_EQ(gc().MainCamera()->transform().position(), camera);
  EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_STOP);  // the stick is ignored
}

}  // namespace
}  // namespace gw
