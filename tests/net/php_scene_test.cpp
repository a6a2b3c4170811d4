#include <gtest/gtest.h>

#include <functional>

#include "net/server_requests.h"
#include "net_fixture.h"
#include "platform/scene/scene_registry.h"

namespace gw {
namespace {

// A screen that looks at the channel in its own Update, as the title screen does.
class ReplyWatcher : public Behaviour {
 public:
  void Update() override {
    if (PHP* php = PHP::Current(); php != nullptr && php->m_bRecvMsg) {
      seen.push_back(php->GetReqMsg());
      php->m_bRecvMsg = false;  // takes the reply
    }
  }
  std::vector<std::string> seen;
};

class PHPSceneTest : public testing::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    SceneRegistry::Instance().RegisterBuilder("NetEmpty", [](World&) {});
  }
};

TEST_F(PHPSceneTest, ChannelIsOneSceneObjectNamedPHP) {
  PHP* php = PHP::Instance();
  EXPECT_EQ(PHP::Instance(), php);
  ASSERT_TRUE(PHP::container);
  EXPECT_EQ(PHP::container->name(), "PHP");
  EXPECT_EQ(world->Find("PHP"), PHP::container);
  EXPECT_EQ(PHP::container->GetComponent<PHP>(), php);
}

TEST_F(PHPSceneTest, ScreensSeeAFreshReplyWhateverTheirCreationOrder) {
  // One watcher made before the channel, one after: both run before the channel.
  auto* early = world->CreateGameObject("Title")->AddComponent<ReplyWatcher>();
  http->QueueReply("loginAccount", "0|999");
  SendLoginAccount("dev");
  auto* late = world->CreateGameObject("Version")->AddComponent<ReplyWatcher>();
  Frames(3);
  EXPECT_EQ(early->seen, std::vector<std::string>{"999"});
  EXPECT_TRUE(late->seen.empty());  // the first watcher took it
}

TEST_F(PHPSceneTest, LeavingTheSceneDropsTheChannelAndItsWaits) {
  SendUpdateName(data(), "Ana");
  PHP* old = PHP::Instance();
  EXPECT_EQ(old->WaitCount(), 1u);
  std::string error;
  ASSERT_TRUE(world->LoadSceneNow("NetEmpty", &error)) << error;
  EXPECT_EQ(PHP::s_Instance, nullptr);
  EXPECT_FALSE(PHP::container);

  // The reply to the old scene's request is never read by the next channel.
  http->QueueReply("updateName", "1002");
  Frames(2);
  EXPECT_EQ(http->PendingCount(), 0u);  // the frame hook still finished the transfer
  PHP* fresh = PHP::Instance();
  Frames(2);
  EXPECT_FALSE(fresh->m_bRecvComplete);
  EXPECT_FALSE(fresh->m_bNoAnswer);
  EXPECT_FALSE(fresh->m_bPacketSend);
}

TEST_F(PHPSceneTest, PausedGameHoldsTheTimer) {
  SendUpdateRank(data());
  Frames(60 * 10);
  world->time().SetTimeScale(0.0f);
  Frames(60 * 30);
  EXPECT_FALSE(PHP::Instance()->m_bNoAnswer);
  world->time().SetTimeScale(1.0f);
  Frames(60 * 11);
  EXPECT_TRUE(PHP::Instance()->m_bNoAnswer);
}

}  // namespace
}  // namespace gw
