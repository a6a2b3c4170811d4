/*
 * Pins down the order of events in a frame and the lifetime of objects. Recorders write their
 * calls to a journal, and the tests compare it whole, so an extra, missing or misplaced call
 * fails. In one step the world runs pending Starts, then Updates, then physics, and removes
 * destroyed objects at the end, with hooks between these stages. The remaining tests cover time
 * scaling, lookups, nested worlds and prefab instantiation, which rest on the same rules.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"
#include "platform/log.h"
#include "platform/math/euler.h"
#include "platform/scene/prefab_registry.h"

#include <limits>

namespace gw {
namespace {

using test::Recorder;

class FrameTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the world: teardown writes OnDestroy
  World world;

  // Awake has already been logged when this returns. The pointer is not owning and goes stale once
  // the object is removed, so tests that destroy objects check them through Ref handles.
  Recorder* Spawn(const std::string& label, int order = 0) {
    GameObjectRef o = world.CreateGameObject(label);
    return o->AddComponent<Recorder>(&journal, label, order);
  }
};

TEST_F(FrameTest, AwakeRunsInsideAddComponentAndStartJustBeforeFirstUpdate) {
  Spawn("a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
  world.Step(test::kDt);
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(FrameTest, ObjectCreatedDuringUpdateStartsNextFrameAfterItsCreatorsCalls) {
  Recorder* spawner = Spawn("spawner");
  Recorder* child = nullptr;
  spawner->onUpdate = [&](Recorder& self) {
    // Update runs on both frames, so this guard keeps the second from spawning another child.
    if (child != nullptr) return;
    child = Spawn("child");
    child->Note("SetAlarmEvent");  // the creator's set-up calls right after creating it
  };
  world.Step(test::kDt);
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Awake", "spawner.Start", "spawner.Update", "child.Awake",
                                               "child.SetAlarmEvent",
                                               // next frame: Start of the newcomer comes first
                                               "child.Start", "spawner.Update", "child.Update"}));
}

TEST_F(FrameTest, ObjectCreatedDuringStartIsStartedAndUpdatedInTheSameFrame) {
  Recorder* controller = Spawn("controller");
  // The start pass must pick up objects that are added while it runs. One spawned here still gets
  // Start and Update in this frame, unlike one spawned in Update.
  controller->onStart = [&](Recorder&) { Spawn("player"); };
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"controller.Awake", "controller.Start", "player.Awake",
                                               "player.Start", "controller.Update", "player.Update"}));
}

TEST_F(FrameTest, UpdateOrderIsControllerThenDeclaredOrderThenCreationOrder) {
  Spawn("first");
  Spawn("late", 10);
  Spawn("early", -10);
  Recorder* controller = Spawn("controller");
  world.SetSceneController(*controller);
  Spawn("second");
  // The first step also logs the Start calls; clearing before and after it leaves Updates alone in
  // the journal.
  journal.clear();
  world.Step(test::kDt);
  journal.clear();
  world.Step(test::kDt);
  // The controller goes first although it was created fourth. Then lower order values run earlier:
  // -10, the two with 0 in the order they were created, and 10.
  EXPECT_EQ(journal, (std::vector<std::string>{"controller.Update", "early.Update", "first.Update",
                                               "second.Update", "late.Update"}));
}

TEST_F(FrameTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNone) {
  Recorder* a = Spawn("a");
  Recorder* b = Spawn("b");
  GameObjectRef bRef = b->gameObject().ref();
  // Both handles, to the object and to its component, must read as none after removal instead of
  // dangling.
  Ref<Recorder> bComp = bRef->ref(b);
  a->onUpdate = [&](Recorder&) { world.Destroy(bRef); };
  world.Step(test::kDt);
  // b was marked during a's Update but still ran this frame; it went at the frame's end.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update",
                                               "b.Update", "b.OnDestroy"}));
  EXPECT_TRUE(bRef == nullptr);
  EXPECT_FALSE(bComp);
  EXPECT_EQ(bComp.get(), nullptr);
  world.Destroy(bRef);  // destroying a gone object is harmless
  world.Step(test::kDt);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(FrameTest, DestroyTakesChildrenAndOnDestroyMayDestroyMore) {
  Recorder* zombie = Spawn("zombie");
  Recorder* bar = Spawn("hpbar");
  GameObjectRef arm = world.CreateGameObject("arm", &zombie->transform());
  arm->AddComponent<Recorder>(&journal, "arm");
  GameObjectRef barRef = bar->gameObject().ref();
  // The bar is a separate object, not a child, and is marked only while the removals of this frame
  // are under way. The count of 0 after one step shows that such late requests are handled in the
  // same frame.
  zombie->onDestroy = [&](Recorder&) { world.Destroy(barRef); };
  world.Destroy(zombie->gameObject());
  world.Step(test::kDt);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_TRUE(barRef == nullptr);
  EXPECT_TRUE(arm == nullptr);
}

TEST_F(FrameTest, ChildDetachedFromADestroyedParentSurvives) {
  GameObjectRef parent = world.CreateGameObject("zombie");
  GameObjectRef smoke = world.CreateGameObject("smoke", &parent->transform());
  world.Destroy(parent);
  // Destroy has only marked the parent so far. Its children are taken at the frame's end, so one
  // that has been detached by then is spared.
  smoke->transform().SetParent(nullptr);
  world.Step(test::kDt);
  EXPECT_TRUE(parent == nullptr);
  ASSERT_TRUE(smoke);
  EXPECT_TRUE(world.Find("smoke"));
}

TEST_F(FrameTest, DelayedDestroyCountsScaledTime) {
  GameObjectRef o = world.CreateGameObject("fx");
  world.Destroy(o, 0.05f);
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_TRUE(o);
  world.time().SetTimeScale(0.0f);
  // Scaled time has reached 0.04 of the 0.05 s, and this paused step adds nothing. The last step
  // brings it to 0.06 and the object goes.
  world.Step(0.02f);
  EXPECT_TRUE(o);
  world.time().SetTimeScale(1.0f);
  world.Step(0.02f);
  EXPECT_TRUE(o == nullptr);
}

TEST_F(FrameTest, TimeScaleZeroFreezesDeltaButUpdateStillRuns) {
  Recorder* r = Spawn("r");
  float seen = -1.0f;
  r->onUpdate = [&](Recorder&) { seen = world.time().deltaTime(); };
  world.time().SetTimeScale(0.0f);
  world.Step(0.1f);
  EXPECT_EQ(seen, 0.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(world.time().time(), 0.0);
  world.time().SetTimeScale(0.5f);
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(seen, 0.05f);
  // Frames are counted even while time is frozen.
  EXPECT_EQ(world.time().frameCount(), 2u);
}

TEST(TimeTest, RefusesNegativeOrNonFiniteInputs) {
  Time t;
  t.SetTimeScale(-1.0f);
  t.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  // Refused values leave the earlier scale of 1 in place, while a bad frame length below is taken
  // as 0.
  EXPECT_EQ(t.timeScale(), 1.0f);
  t.BeginFrame(-0.5f);
  EXPECT_EQ(t.deltaTime(), 0.0f);
  t.BeginFrame(std::numeric_limits<float>::infinity());
  EXPECT_EQ(t.deltaTime(), 0.0f);
}

TEST_F(FrameTest, InactiveObjectsNeitherStartNorUpdateAndAwakeWaitsForActivation) {
  GameObjectRef o = world.CreateGameObject("hidden");
  // Switched off before the component is added, which is what holds back Awake; otherwise it would
  // run inside AddComponent.
  o->SetActive(false);
  o->AddComponent<Recorder>(&journal, "hidden");
  world.Step(test::kDt);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(world.Find("hidden"));
  o->SetActive(true);
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.Awake", "hidden.Start", "hidden.Update"}));
}

TEST_F(FrameTest, DisabledBehaviourSkipsUpdate) {
  Recorder* r = Spawn("r");
  world.Step(test::kDt);
  r->SetEnabled(false);
  journal.clear();
  world.Step(test::kDt);
  EXPECT_TRUE(journal.empty());
}

TEST_F(FrameTest, HooksRunAtTheirPointsOfTheFrame) {
  Spawn("b");
  // Drops the Awake entry, so that the journal holds one frame only.
  journal.clear();
  world.AddFrameHook(FramePhase::FrameBegin, "begin", [&](World&) { journal.push_back("hook.FrameBegin"); });
  world.AddFrameHook(FramePhase::BeforeUpdate, "input", [&](World&) { journal.push_back("hook.BeforeUpdate"); });
  world.AddFrameHook(FramePhase::AfterUpdate, "after", [&](World&) { journal.push_back("hook.AfterUpdate"); });
  world.AddFrameHook(FramePhase::AfterPhysics, "phys", [&](World&) { journal.push_back("hook.AfterPhysics"); });
  const FrameHookId end =
      world.AddFrameHook(FramePhase::FrameEnd, "end", [&](World&) { journal.push_back("hook.FrameEnd"); });
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"hook.FrameBegin", "b.Start", "hook.BeforeUpdate", "b.Update",
                                               "hook.AfterUpdate", "hook.AfterPhysics", "hook.FrameEnd"}));
  EXPECT_TRUE(world.RemoveFrameHook(end));
  // The id is used up by the first removal, and a second one reports that there was nothing to
  // remove.
  EXPECT_FALSE(world.RemoveFrameHook(end));
  journal.clear();
  world.Step(test::kDt);
  EXPECT_EQ(journal.back(), "hook.AfterPhysics");
}

TEST_F(FrameTest, FindSkipsInactiveAndDestroyingObjects) {
  GameObjectRef p1 = world.CreateGameObject("p1");
  p1->SetTag("Player");
  GameObjectRef z1 = world.CreateGameObject("z1");
  z1->SetTag("Enemy");
  GameObjectRef z2 = world.CreateGameObject("z2");
  z2->SetTag("Enemy");
  GameObjectRef z3 = world.CreateGameObject("z3");
  z3->SetTag("Enemy");
  z3->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), p1);
  EXPECT_EQ(GameObject::FindWithTag("Player"), p1);  // the current world
  EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
  // No step follows: lookups stop returning an object as soon as it is marked, although it exists
  // until the frame ends.
  world.Destroy(z1);
  EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_EQ(world.Find("z2"), z2);
  EXPECT_FALSE(world.Find("z3"));
  EXPECT_FALSE(world.FindWithTag("Grenade"));
}

TEST_F(FrameTest, LayersOutsideRangeAreRefused) {
  GameObjectRef o = world.CreateGameObject("o");
  o->SetLayer(26);
  o->SetLayer(32);
  o->SetLayer(-1);
  // Valid layers are 0 to 31. A bad value is ignored, not clamped, so 26 stays.
  EXPECT_EQ(o->layer(), 26);
}

TEST_F(FrameTest, WorldTeardownCallsOnDestroyAndExpiresHandles) {
  // Declared outside the block so that the handle outlives the inner world it points into.
  GameObjectRef kept;
  {
    World inner;
    EXPECT_EQ(World::Current(), &inner);
    kept = inner.CreateGameObject("x");
    kept->AddComponent<Recorder>(&journal, "x");
  }
  // Worlds nest: a new one becomes current, and its destruction hands that role back to the one
  // before.
  EXPECT_EQ(World::Current(), &world);
  EXPECT_TRUE(kept == nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake", "x.OnDestroy"}));
}

// Prefab instantiation: the builder completes before any Awake.
class NeedsSibling : public Behaviour {
 public:
  explicit NeedsSibling(bool* sawSibling) : m_saw(sawSibling) {}
  // This component is added before the Recorder. It can see its sibling only if Awake waits until
  // the builder is done.
  void Awake() override { *m_saw = gameObject().GetComponent<Recorder>() != nullptr; }

 private:
  bool* m_saw;
};

TEST_F(FrameTest, InstantiateBuildsThePrefabThenRunsEveryAwakeInsideTheCall) {
  bool sawSibling = false;
  // The registry outlives this test and the builder refers to the test's locals, so the entry is
  // removed again at the end.
  PrefabRegistry::Instance().Register("Test/Pair", [&](GameObject& root) {
    root.SetTag("Enemy");
    root.AddComponent<NeedsSibling>(&sawSibling);
    root.AddComponent<Recorder>(&journal, "pair");
    world.CreateGameObject("Head", &root.transform());
  });
  GameObjectRef o = world.Instantiate("Test/Pair", Vector3(1, 2, 3), EulerToQuaternion(Vector3(0, 90, 0)));
  ASSERT_TRUE(o);
  // The object is named after the last part of the key.
  EXPECT_EQ(o->name(), "Pair");
  EXPECT_TRUE(sawSibling);
  EXPECT_EQ(journal, (std::vector<std::string>{"pair.Awake"}));
  EXPECT_NE(o->transform().Find("Head"), nullptr);
  EXPECT_NEAR(o->transform().position().z, 3.0f, 1e-6f);
  PrefabRegistry::Instance().Unregister("Test/Pair");
}

TEST_F(FrameTest, UnknownResourceKeyGivesNoneAndALogLine) {
  log::Capture capture;
  EXPECT_FALSE(world.Instantiate("Monster/NoSuchThing"));
  EXPECT_TRUE(capture.Contains("Monster/NoSuchThing"));
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST_F(FrameTest, DestroyComponentRemovesItAtTheEndOfTheFrame) {
  GameObjectRef o = world.CreateGameObject("SoundManager");
  auto* keep = o->AddComponent<Recorder>(&journal, "keep");
  auto* drop = o->AddComponent<Recorder>(&journal, "drop");
  Ref<Recorder> dropRef = o->ref(drop);
  Ref<Recorder> keepRef = o->ref(keep);
  world.Step(test::kDt);
  journal.clear();
  // The other component asks for the removal and updates first, which shows that a marked
  // component still gets its Update in that frame.
  keep->onUpdate = [&](Recorder&) { world.DestroyComponent(*drop); };
  world.Step(test::kDt);
  // Still updated in the frame it was destroyed in, then gone.
  EXPECT_EQ(journal, (std::vector<std::string>{"keep.Update", "drop.Update", "drop.OnDestroy"}));
  EXPECT_FALSE(dropRef);
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
  // The callback uses the raw pointer to the removed component, so it has to be cleared before the
  // next step.
  keep->onUpdate = nullptr;
  journal.clear();
  world.Step(test::kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"keep.Update"}));
  // Handles to components die with their object as well.
  world.Destroy(o);
  // Destroying the object is deferred too, so its component handles expire only after this step.
  world.Step(test::kDt);
  EXPECT_FALSE(keepRef);
}

}  // namespace
}  // namespace gw
