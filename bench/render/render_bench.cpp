// CPU cost of what the desktop does every frame before the GPU sees it.
#include "render/app/demo_scenes.h"
#include "content/mesh/mesh_library.h"
#include "render/ui/markup.h"
#include "render/ui/sprite_painter.h"
#include "session/game_session.h"

#include <benchmark/benchmark.h>

namespace gw::render {
namespace {

// A whole frame of the busy street on the CPU: its engine world stepped (the
// animators of the 91 figures), the figures posed from their model files and
// the draw lists.
void BM_StreetFrameCpu(benchmark::State& state) {
  GameSession session;
  std::unique_ptr<DemoScene> scene = MakeDemoScene("street", &session);
  MeshLibrary meshes;
  RenderScene rs;
  DrawList ui;
  UiCanvas canvas;
  InputFrame input;
  for (auto _ : state) {
    scene->Update(1.0f / 60.0f, input);
    rs.Clear();
    ui.Clear();
    scene->Build(rs, ui, meshes, canvas);
    benchmark::DoNotOptimize(rs.items.data());
  }
}
BENCHMARK(BM_StreetFrameCpu);

void BM_BuildEveryModel(benchmark::State& state) {
  for (auto _ : state) {
    MeshLibrary lib;
    for (const std::string& key : MeshLibrary::KnownKeys()) benchmark::DoNotOptimize(lib.Get(key));
  }
}
BENCHMARK(BM_BuildEveryModel);

void BM_PaintSprite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PaintSprite("result_star"));
}
BENCHMARK(BM_PaintSprite);

void BM_ParseMarkup(benchmark::State& state) {
  const std::string text = "Lv.12 [ffd040]Mina[-] [ff6060]좀비 100마리[-] left";
  for (auto _ : state) {
    for (const TextRun& run : ParseMarkup(text, glm::vec4(1.0f))) {
      std::vector<bool> hangul;
      benchmark::DoNotOptimize(SplitByScript(run.text, hangul));
    }
  }
}
BENCHMARK(BM_ParseMarkup);

}  // namespace
}  // namespace gw::render

BENCHMARK_MAIN();
