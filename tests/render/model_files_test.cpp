// The figures and guns are glTF files in assets/models, exported by
// gravewick-models from the procedural kits. The committed files must be what
// the kits export now, every figure prefab must find its model with a clip for
// each state its animator plays, and a damaged file must be reported and drawn
// as the built-in parts (counted as stand-ins).
#include "content/prefabs.h"
#include "platform/anim/animator.h"
#include "platform/build_info.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/prefab_registry.h"
#include "render/app/demo_scenes.h"
#include "render/model/model_export.h"
#include "render/model/model_file.h"
#include "render/model/model_store.h"
#include "render/scene/scene_graph_adapter.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace gw::render {
namespace {

std::filesystem::path ShippedModels() { return std::filesystem::path(ShippedAssetsDir()) / "models"; }

TEST(ModelFiles, TheCommittedFilesAreWhatTheKitsExport) {
  content::RegisterContentPrefabs();
  struct Entry {
    std::string name, file;
    bool figure;
  };
  std::vector<Entry> entries;
  for (const std::string& n : FigureModelNames()) entries.push_back({n, FigureModelFile(n), true});
  for (const std::string& n : GunModelNames()) entries.push_back({n, GunModelFile(n), false});
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.file);
    ModelSource exported, committed;
    std::string error;
    ASSERT_TRUE(e.figure ? ExportFigure(e.name, exported, error) : ExportGun(e.name, exported, error)) << error;
    ASSERT_TRUE(ReadModelFile(ShippedModels() / e.file, committed, error)) << error;
    EXPECT_EQ(ModelDifference(exported, committed, 1e-4f), "") << "run scripts/make-models and commit assets/models";
  }
}

// Every figure the content builds, its colour, its animation states and the guns in its hand.
TEST(ModelFiles, EveryFigurePrefabHasItsModelClipsAndGuns) {
  content::RegisterContentPrefabs();
  ModelStore store(ShippedModels());
  int figures = 0, guns = 0;
  for (const std::string& key : PrefabRegistry::Instance().Keys()) {
    if (!key.starts_with("Character/") && !key.starts_with("Monster/")) continue;
    World world;
    world.MakeCurrent();
    GameObjectRef root = world.Instantiate(key);
    ASSERT_NE(root, nullptr) << key;
    const Transform* body = root->transform().FindDescendant("Body");
    if (body == nullptr) continue;  // the movement pad
    SCOPED_TRACE(key);
    ++figures;
    std::string file, variant;
    FigureModelOf(root->name(), file, variant);
    const LoadedModel* model = store.Figure(file);
    ASSERT_NE(model, nullptr) << file;
    EXPECT_NE(model->variants.count(variant), 0u) << variant;
    const Animator* animator = body->parent()->gameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const AnimationState& s : animator->controller()->states) {
      const ModelClip* clip = model->source.FindClip(s.name);
      ASSERT_NE(clip, nullptr) << "no clip " << s.name;
      EXPECT_NEAR(clip->Length(), s.length, 1e-4f) << s.name;
      for (const char* own : {"ForearmL", "ForearmR", "ShinL", "ShinR"}) {
        EXPECT_NE(clip->Channel(model->source.FindNode(own)), nullptr) << s.name << " " << own;
      }
    }
    EXPECT_NE(model->source.FindClip(kHitClip), nullptr);
    if (const Transform* held = root->transform().FindDescendant("Weapons_Root_jnt")) {
      EXPECT_GE(model->hand, 0) << "a figure holding guns needs a hand";
      for (const Transform* gun : held->children()) {
        const LoadedModel* g = store.Gun(gun->gameObject().name());
        ASSERT_NE(g, nullptr) << gun->gameObject().name();
        EXPECT_GE(g->source.FindNode("Grip"), 0);
        EXPECT_GE(g->source.FindNode("Muzzle"), 0);
        ++guns;
      }
    }
  }
  EXPECT_GE(figures, 4 + 7 * 3 + 2);
  EXPECT_GT(guns, 0);
  EXPECT_TRUE(store.Errors().empty());
}

// The body is drawn as the engine posed it: the joints the animator turns are
// where their objects are; the elbows follow the model's clip of the state.
TEST(ModelFiles, AFigureIsSkinnedByTheEnginesPose) {
  content::RegisterContentPrefabs();
  ModelStore store(ShippedModels());
  World world;
  world.MakeCurrent();
  GameObjectRef root = world.Instantiate("Character/Player_04");
  ASSERT_NE(root, nullptr);
  Transform* humanoid = root->transform().FindDescendant("Body")->parent();
  Animator* animator = humanoid->gameObject().GetComponent<Animator>();
  ASSERT_TRUE(animator->Play("Punch"));
  animator->Advance(0.05f);
  const LoadedModel* model = store.Figure("Player_04");
  ASSERT_NE(model, nullptr);
  std::vector<glm::mat4> palette, nodes;
  PoseFigure(*model, *humanoid, animator, palette, nodes);
  ASSERT_EQ(palette.size(), model->source.skinJoints.size() + model->blends.size());
  const Transform* arm = humanoid->Find("Body/ArmR");
  const glm::mat4 engine = glm::inverse(WorldMatrix(humanoid->position(), humanoid->rotation())) *
                           WorldMatrix(arm->position(), arm->rotation());
  const glm::mat4& posed = nodes[static_cast<size_t>(model->source.FindNode("ArmR"))];
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(posed[c][r], engine[c][r], 1e-4f);
  }
  // Early in the punch the elbow is still drawn back, as the clip says.
  const int forearm = model->source.FindNode("ForearmR");
  const glm::mat4 local = glm::inverse(posed) * nodes[static_cast<size_t>(forearm)];
  glm::quat expected;
  glm::vec3 at;
  SampleChannel(*model->source.FindClip("Punch")->Channel(forearm), animator->stateTime(), expected, at);
  EXPECT_GT(std::fabs(glm::dot(glm::quat_cast(glm::mat3(local)), expected)), 0.9999f);
  EXPECT_LT(std::fabs(glm::quat_cast(glm::mat3(local)).w), 0.95f) << "the elbow should be bent";

  // Just hit, the body flinches back; once the flinch is over it is the engine's again.
  const int body = model->source.FindNode("Body");
  const glm::vec3 head = glm::vec3(nodes[static_cast<size_t>(model->source.FindNode("Head"))][3]);
  std::vector<glm::mat4> hitPalette, hitNodes;
  PoseFigure(*model, *humanoid, animator, hitPalette, hitNodes, 0.07f);
  EXPECT_EQ(hitNodes[static_cast<size_t>(body)][3], nodes[static_cast<size_t>(body)][3]) << "the body stays where the engine put it";
  EXPECT_LT(hitNodes[static_cast<size_t>(model->source.FindNode("Head"))][3].z, head.z - 0.05f) << "the head goes back";
  PoseFigure(*model, *humanoid, animator, hitPalette, hitNodes, 2.0f);
  EXPECT_EQ(hitNodes, nodes);
}

class TestController : public Behaviour {};

// Damaged copies of one figure's file: each is reported with its path and the
// figure is drawn from its built-in parts, counted as stand-ins.
TEST(ModelFiles, ADamagedFileIsReportedAndTheFigureFallsBackToItsBuiltInParts) {
  content::RegisterContentPrefabs();
  if (!ControllerRegistry::Instance().Contains("GameControl")) ControllerRegistry::Instance().Register<TestController>("GameControl");
  const std::filesystem::path good = ShippedModels() / FigureModelFile("Player_04");
  std::ifstream in(good, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  // A model whose triangle names a vertex it does not have.
  ModelSource broken;
  std::string error;
  ASSERT_TRUE(ReadModel(bytes, broken, error)) << error;
  broken.indices[4] = static_cast<std::uint32_t>(broken.positions.size() + 7);
  // One whose vertex is only partly bound to its joints.
  ModelSource unweighted;
  ASSERT_TRUE(ReadModel(bytes, unweighted, error)) << error;
  unweighted.weights[3] = glm::vec4(0.25f, 0.0f, 0.0f, 0.0f);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;
    bool write = true;
  };
  const std::vector<Case> cases = {
      {"missing", {}, "cannot open", false},
      {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)), "not a readable glTF"},
      {"not glTF at all", {'h', 'e', 'l', 'l', 'o'}, "not a readable glTF"},
      {"a triangle past the vertices", WriteGlb(broken, "Player_04"), "a triangle names vertex"},
      {"weights short of one", WriteGlb(unweighted, "Player_04"), "do not add up to one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gw_models_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "figures");
    if (c.write) {
      std::ofstream out(dir / FigureModelFile("Player_04"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    ModelStore store(dir);
    EXPECT_EQ(store.Figure("Player_04"), nullptr);
    ASSERT_EQ(store.Errors().size(), 1u);
    EXPECT_NE(store.Errors()[0].find(c.reason), std::string::npos) << store.Errors()[0];
    EXPECT_NE(store.Errors()[0].find("Player_04.glb"), std::string::npos) << store.Errors()[0];

    World world;
    world.MakeCurrent();
    GameObjectRef figure = world.Instantiate("Character/Player_04");
    ASSERT_NE(figure, nullptr);
    SceneGraphAdapter adapter;
    adapter.Dresser().UseModelDir(dir);
    RenderScene scene;
    adapter.Collect(world, scene);
    // Hips, body, head, arms, legs and the guns they hold: each a built-in part, each counted.
    EXPECT_GE(adapter.Dresser().FallbackCount(), 7);
    for (const std::string& name : adapter.Dresser().Fallbacks()) EXPECT_NE(name.find("(no model file)"), std::string::npos) << name;
    EXPECT_GE(scene.items.size(), static_cast<size_t>(adapter.Dresser().FallbackCount()));
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

// The benchmark's street is drawn from the game's own figure models, as a game scene
// draws them: every ordinary zombie model in every colour, the boomer and the tank,
// the survivor with a gun in her hand, all skinned and moving from frame to frame.
TEST(ModelFiles, TheStreetDrawsTheGamesOwnFiguresAndTheyMove) {
  EXPECT_EQ(MakeDemoScene("street"), nullptr) << "its world is lent a session";
  GameSession session;
  std::unique_ptr<DemoScene> street = MakeDemoScene("street", &session);
  ASSERT_NE(street, nullptr);
  MeshLibrary meshes;
  DrawList ui;
  UiCanvas canvas;
  InputFrame input;
  const auto frame = [&](RenderScene& scene) {
    street->Update(1.0f / 60.0f, input);
    scene.Clear();
    ui.Clear();
    street->Build(scene, ui, meshes, canvas);
  };
  RenderScene first, later;
  frame(first);
  for (int i = 0; i < 20; ++i) frame(later);
  std::set<std::string> files, colours;
  int figures = 0, guns = 0, moved = 0;
  for (size_t i = 0; i < first.items.size(); ++i) {
    const std::string& key = first.items[i].model->key;
    if (key.starts_with("weapons/")) ++guns;
    if (!key.starts_with("figures/")) continue;
    ++figures;
    EXPECT_GT(first.items[i].jointCount, 0) << key;
    const size_t slash = key.rfind('/');
    files.insert(key.substr(0, slash));
    colours.insert(key.substr(slash + 1));
    // The same figure twenty frames on (the scene adds its items in the same order).
    ASSERT_LT(i, later.items.size());
    const RenderItem& a = first.items[i];
    const RenderItem& b = later.items[i];
    ASSERT_EQ(b.model, a.model);
    for (int j = 0; j < a.jointCount; ++j) {
      if (first.jointPool[static_cast<size_t>(a.jointFirst + j)] != later.jointPool[static_cast<size_t>(b.jointFirst + j)]) {
        ++moved;
        break;
      }
    }
  }
  EXPECT_EQ(figures, street->ZombieCount() + 1);
  EXPECT_EQ(guns, 1);
  // Seven ordinary models, the boomer, the tank and the survivor; three colours and "default".
  EXPECT_EQ(files.size(), content::OrdinaryZombieModels().size() + 3) << "kinds";
  for (const char* colour : {"Blue", "Green", "Grey", "default"}) EXPECT_EQ(colours.count(colour), 1u) << colour;
  EXPECT_GT(moved, figures * 3 / 4) << "they walk: their poses change";
}

}  // namespace
}  // namespace gw::render
