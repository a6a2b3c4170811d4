// Behaviours that declare they never update stay out of the Update pass, yet still
// start; every other behaviour updates as before, in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace gw {
namespace {

class Journaled : public Behaviour {
 public:
  Journaled(std::vector<std::string>* journal, std::string name, bool updates)
      : m_journal(journal), m_name(std::move(name)), m_updates(updates) {}
  bool WantsUpdate() const override { return m_updates; }
  void Start() override { m_journal->push_back(m_name + ".Start"); }
  void Update() override { m_journal->push_back(m_name + ".Update"); }

 private:
  std::vector<std::string>* m_journal;
  std::string m_name;
  bool m_updates;
};

TEST(UpdatePassTest, BehavioursThatNeverUpdateStartButAreNotUpdated) {
  World world;
  std::vector<std::string> journal;
  GameObjectRef o = world.CreateGameObject("O");
  o->AddComponent<Journaled>(&journal, "a", true);
  o->AddComponent<Journaled>(&journal, "quiet", false);
  o->AddComponent<Journaled>(&journal, "b", true);
  world.Step(1.0f / 60.0f);
  world.Step(1.0f / 60.0f);
  const std::vector<std::string> expected = {"a.Start", "quiet.Start", "b.Start", "a.Update",
                                             "b.Update", "a.Update", "b.Update"};
  EXPECT_EQ(journal, expected);
}

}  // namespace
}  // namespace gw
