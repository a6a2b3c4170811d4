#pragma once
// The figure and gun models of assets/models, loaded when first drawn and
// kept: each as its renderer models (one per colour variant) and what posing
// it needs. A file that is missing or damaged is logged once, with its path
// and the reason, and gives nullptr: the caller draws its built-in stand-in.
//
// The renderer's shader moves a vertex by one joint matrix. A vertex the file
// weights across two joints (an elbow, a knee) is bound to a blend entry of
// the palette, the weighted mix of both joints' matrices, made each frame.
#include "render/model/model_source.h"
#include "render/scene/render_scene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gw {
class Animator;
class Transform;
}  // namespace gw

namespace gw::render {

struct LoadedModel {
  ModelSource source;
  std::map<std::string, std::unique_ptr<Model>, std::less<>> variants;
  std::vector<glm::mat4> inverseBind;  // per skin joint
  struct Blend {
    int a = 0, b = 0;  // skin joints
    float weight = 0.0f;  // share of b
  };
  std::vector<Blend> blends;       // palette entries after the skin's joints
  std::vector<std::string> paths;  // per node: its path below the root ("Body/ArmL")
  int hand = -1, grip = -1;        // nodes: where a figure holds a gun, where a gun is held
  glm::mat4 fromGrip{1.0f};        // a gun: model space as seen from its grip (inverse of the grip's rest)
  const Model* Variant(std::string_view name) const;
};

class ModelStore {
 public:
  // Models from `dir` (assets/models); empty: $GW_ASSETS/models, else the shipped assets.
  explicit ModelStore(std::filesystem::path dir = {});
  static std::filesystem::path DefaultDir();

  const LoadedModel* Figure(const std::string& name);
  const LoadedModel* Gun(const std::string& name);
  // Files that could not be read, with the reason.
  const std::vector<std::string>& Errors() const { return m_Errors; }

 private:
  const LoadedModel* Load(const std::string& file);
  std::filesystem::path m_Dir;
  std::map<std::string, std::unique_ptr<LoadedModel>> m_Models;  // nullptr: failed
  std::vector<std::string> m_Errors;
};

// The renderer's models of a model file: a palette index per vertex (blends
// made for vertices across two joints) and bounds wide enough for any pose.
std::unique_ptr<LoadedModel> PrepareModel(ModelSource source, const std::string& key);

// Poses a figure model as the engine posed its humanoid: the joints the
// animator drives are read from their objects; the model's own joints (elbows,
// knees) from its clip of the state each layer plays, at that state's time.
// A figure hit `sinceHit` seconds ago (negative: not hit) flinches as the
// model's "Hit" clip shows, on top of the engine's pose: drawing only, the
// rules' joints stay where the engine put them.
// Fills the skin palette (model space) and every node's model-space matrix.
void PoseFigure(const LoadedModel& model, const Transform& humanoid, const Animator* animator, std::vector<glm::mat4>& palette,
                std::vector<glm::mat4>& nodes, float sinceHit = -1.0f);

}  // namespace gw::render
