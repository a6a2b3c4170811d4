/*
 * Runs a test scene whose controller gathers input, button presses, advert events and one server
 * reply into public fields that ReflectType exposes by name. Button handlers and advert callbacks
 * change a field or start some work; Update then runs once per frame, turns flags into counters,
 * collects a finished reply and redraws the label. Start subscribes callbacks that capture the
 * controller, so OnDestroy has to remove them with the tokens Start stored.
 * RegisterDriverTestScene ties the controller, its handler names and the scene builder to strings.
 */
#include "platform/driver/driver_test_scene.h"

#include "platform/ads/advertising.h"
#include "platform/core/game_object.h"
#include "net/server_link.h"
#include "platform/core/world.h"
#include "platform/http/http_client.h"
#include "platform/http/http_service.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_system.h"

namespace gw {

// The parameter is unnamed and never read; its type alone picks this overload. The description is
// built on the first call and shared afterwards. A new field stays out of it until it gets its own
// Field line here.
const reflect::TypeInfo& ReflectType(const DriverTestScene*) {
  static const reflect::TypeInfo info = reflect::RecordBuilder<DriverTestScene>("DriverTestScene")
                                            .Field("m_nCount", &DriverTestScene::m_nCount)
                                            .Field("m_nFrames", &DriverTestScene::m_nFrames)
                                            .Field("m_fTimer", &DriverTestScene::m_fTimer)
                                            .Field("m_strLastButton", &DriverTestScene::m_strLastButton)
                                            .Field("m_bFiring", &DriverTestScene::m_bFiring)
                                            .Field("m_nShots", &DriverTestScene::m_nShots)
                                            .Field("m_fStickX", &DriverTestScene::m_fStickX)
                                            .Field("m_fStickY", &DriverTestScene::m_fStickY)
                                            .Field("m_nStickPhase", &DriverTestScene::m_nStickPhase)
                                            .Field("m_bSpace", &DriverTestScene::m_bSpace)
                                            .Field("m_bADSReward", &DriverTestScene::m_bADSReward)
                                            .Field("m_nRewards", &DriverTestScene::m_nRewards)
                                            .Field("m_nRandom", &DriverTestScene::m_nRandom)
                                            .Field("m_strReply", &DriverTestScene::m_strReply)
                                            .Build();
  return info;
}

// Kept in a member so that the root lives as long as the controller instead of ending with this
// call.
void DriverTestScene::Awake() { m_Root = reflect::ScopedRoot("DriverTestScene", this); }

void DriverTestScene::Start() {
  GameObjectRef layout = world().Instantiate("UI/Test/DriverTest");
  // A layout that fails to load leaves the label null, and Update then skips the text while the
  // rest of the scene keeps working.
  m_lbCount = layout ? ui::Find<Label>(world(), "lb_Count") : nullptr;
  RewardBasedVideoAd& video = world().services().Get<Advertising>().GetRewardBasedVideo();
  // Callbacks arrive between frames; they only leave a flag for Update.
  m_nRewardToken = video.OnAdRewarded.Subscribe([this](const AdReward&) { m_bADSReward = true; });
  // Closing an advert asks for the next one at once, so a later press of the show button can find
  // one loaded.
  m_nClosedToken = video.OnAdClosed.Subscribe(
      [this] { world().services().Get<Advertising>().GetRewardBasedVideo().LoadAd(AdRequest{}, "test-reward"); });
  // Loading starts after both subscriptions, so no event raised by this load can come before its
  // handler is in place.
  video.LoadAd(AdRequest{}, "test-reward");
  m_nRandom = Random::Int(1, 1000);
}

void DriverTestScene::Update() {
  ++m_nFrames;
  m_fTimer += world().time().deltaTime();
  m_fStickX = Input::GetStickAxis("Joystick0", "Horizontal");
  m_fStickY = Input::GetStickAxis("Joystick0", "Vertical");
  m_nStickPhase = static_cast<int>(Input::GetStickPhase("Joystick0"));
  m_bSpace = Input::GetKey("Space");
  // Counts frames with the button held, not presses: held across three updates it adds 3, while a
  // press and release between two updates adds nothing.
  if (m_bFiring) ++m_nShots;
  if (m_bADSReward) {
    // Cleared as it is counted; otherwise a single reward would be added again on every later
    // frame.
    m_bADSReward = false;
    ++m_nRewards;
  }
  // The client is polled from here only while a request is pending. Until it is done, m_strReply
  // keeps its previous text.
  if (m_Request) {
    GetHttpClient().Poll();
    if (m_Request->IsDone()) {
      m_strReply = m_Request->Succeeded() ? m_Request->Body() : "error: " + m_Request->Error();
      // Dropping the request makes sure the reply is stored once and stops the polling.
      m_Request.reset();
    }
  }
  // The text is rebuilt every frame, so the handlers can change m_nCount without touching the
  // label.
  if (m_lbCount != nullptr) m_lbCount->SetText("[ffcc00]Count[-] " + std::to_string(m_nCount));
}

// Both callbacks hold a raw pointer to this controller, and one arriving after its destruction
// would use freed memory.
void DriverTestScene::OnDestroy() {
  RewardBasedVideoAd& video = world().services().Get<Advertising>().GetRewardBasedVideo();
  video.OnAdRewarded.Unsubscribe(m_nRewardToken);
  video.OnAdClosed.Unsubscribe(m_nClosedToken);
}

// Several buttons share this handler and are told apart by object name. From a count of 3,
// "ib_Add" gives 4 and "ib_Double" then gives 8; another name is recorded but leaves the count
// alone.
void DriverTestScene::OnPressTestButton(GameObject& button) {
  m_strLastButton = button.name();
  if (button.name() == "ib_Add") {
    ++m_nCount;
  } else if (button.name() == "ib_Double") {
    m_nCount *= 2;
  }
}

void DriverTestScene::OnPressReset() { m_nCount = 0; }
void DriverTestScene::OnButtonFirePress() { m_bFiring = true; }
void DriverTestScene::OnButtonFireRelease() { m_bFiring = false; }

// With no advert loaded, the press only requests one and shows nothing; it takes a further press
// to show it.
void DriverTestScene::OnPressShowAd() {
  RewardBasedVideoAd& video = world().services().Get<Advertising>().GetRewardBasedVideo();
  if (video.IsLoaded()) {
    video.Show();
  } else {
    video.LoadAd(AdRequest{}, "test-reward");
  }
}

void DriverTestScene::OnPressSendRequest() {
  // A second press replaces the pending request, so Update watches the newest one and the earlier
  // reply never reaches m_strReply.
  m_Request = GetHttpClient().Get(RequestPrefix() + "readRankList.php?id=driver-test&type=0");
}

void RegisterDriverTestScene() {
  ControllerRegistry::Instance().Register<DriverTestScene>("DriverTestScene");
  UiHandlers::Register<DriverTestScene>("OnPressTestButton", &DriverTestScene::OnPressTestButton);
  UiHandlers::Register<DriverTestScene>("OnPressReset", &DriverTestScene::OnPressReset);
  UiHandlers::Register<DriverTestScene>("OnButtonFirePress", &DriverTestScene::OnButtonFirePress);
  UiHandlers::Register<DriverTestScene>("OnButtonFireRelease", &DriverTestScene::OnButtonFireRelease);
  UiHandlers::Register<DriverTestScene>("OnPressShowAd", &DriverTestScene::OnPressShowAd);
  UiHandlers::Register<DriverTestScene>("OnPressSendRequest", &DriverTestScene::OnPressSendRequest);
  SceneRegistry::Instance().RegisterBuilder("DriverTest", [](World& world) {
    GameObjectRef host = world.CreateGameObject("DriverTestScene");
    world.SetSceneController(*host->AddComponent<DriverTestScene>());
    // The offsets differ in size as well as sign, so the two objects are not equally far from the
    // origin: about 10.4 and 11.0 units.
    const float xs[] = {-3.0f, 4.5f};
    for (float x : xs) {
      GameObjectRef enemy = world.CreateGameObject("SimpleZombies_Test");
      enemy->SetTag("Enemy");
      enemy->transform().SetPosition(Vector3(x, 0.0f, 10.0f));
    }
  });
}

}  // namespace gw
