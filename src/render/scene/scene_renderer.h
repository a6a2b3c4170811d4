#pragma once
// Draws a RenderScene: a shadow map from the directional light around the main
// camera's view, then every enabled camera by depth into its viewport (lit,
// shadowed, fogged to its cull distance, night-tinted), then the full-screen
// overlay. Meshes are uploaded on first use and kept per model. Items that
// share a model are drawn in one instanced call; every joint matrix of the
// frame goes to the GPU once, in a float texture both passes read.
#include "render/gl/shader.h"
#include "render/scene/render_scene.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gw::render {

std::vector<ShaderSource> SceneShaders();

struct SceneStats {
  int drawCalls = 0;
  int itemsDrawn = 0;
  int itemsCulled = 0;
  int triangles = 0;
  int posedOnMainCamera = 0;  // jointed bodies the main camera drew
};

// How the world's picture reaches the frame: drawn at a share of the frame's pixels
// (the cheaper graphics levels) and copied up, with the edges blended on the way.
struct PictureSettings {
  float scale = 1.0f;     // share of the frame's width and height the world is drawn at
  // Without anti-aliasing, a scaled picture is blended up from the four nearest pixels
  // (smooth) or takes the nearest one.
  bool smooth = true;
  // Anti-aliasing: the copy to the frame blends each pixel of an edge along the edge.
  // It is a pass over the frame's pixels, and at once the scale-up.
  bool antiAlias = true;
};

struct RendererOptions {
  bool shadows = true;
  int shadowMapSize = 1024;
  // Soft edges: the shadow map is read filtered (2x2 texels per lookup).
  bool softShadows = true;
  // Samples per pixel of the world's picture (1: no anti-aliasing); the
  // interface is drawn over the resolved picture.
  int msaaSamples = 1;
  // The shadow map is drawn every this many frames and kept in between with
  // the light box it was drawn for (the world's shadows stay in place; only a
  // moving body's shadow trails by a frame).
  int shadowInterval = 2;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL context. False (with a log line) when a shader fails.
  bool Init(const RendererOptions& options = RendererOptions{});
  // Draws into the bound framebuffer, which is framebufferWidth x framebufferHeight.
  void Render(const RenderScene& scene, int framebufferWidth, int framebufferHeight);
  // A frame whose view cannot be seen: nothing drawn, the stats say so.
  void Skip() { m_Stats = SceneStats{}; }
  void SetPicture(const PictureSettings& picture) { m_Picture = picture; }
  const PictureSettings& Picture() const { return m_Picture; }
  const SceneStats& Stats() const { return m_Stats; }
  // Resizes the shadow map (256 to 4096 texels a side); the next frame redraws it.
  void SetShadowMapSize(int size);
  // Reads the shadow map filtered (soft edges, four texels a lookup) or not (one texel).
  void SetSoftShadows(bool soft);
  // Frees the GPU copy of a model that is about to go away.
  void Forget(const Model* model);
  // Puts a model on the GPU now rather than at its first draw (a scene about to load).
  void Preload(const Model& model) { Upload(model); }

  // The camera that casts the shadow frustum and sets the fog: the enabled
  // camera covering the largest part of the screen (lowest depth on a tie).
  static const RenderCamera* MainCamera(const RenderScene& scene);

 private:
  struct GpuBuffers {
    unsigned int vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  // A model on the GPU: its mesh and, for jointed bodies, the coarse stand-in
  // the shadow map and small views draw instead.
  struct GpuMesh {
    GpuBuffers full, coarse;
    const GpuBuffers& For(bool coarseView) const { return coarseView && coarse.indexCount > 0 ? coarse : full; }
  };
  static GpuBuffers UploadBuffers(const RigMesh& mesh);
  static void FreeBuffers(GpuBuffers& buffers);
  struct Instance {
    float base;        // first joint matrix in the palette
    float flags;       // kItem* flags
    float colour[4];
  };
  const GpuMesh* Upload(const Model& model);
  void BuildPalette(const RenderScene& scene);
  // Jointed bodies farther than coarseBeyond from the camera (all of them at 0)
  // are drawn as their coarse stand-ins.
  void DrawPass(const RenderScene& scene, const RenderCamera* camera, const glm::mat4& viewProjection,
                bool shadowPass, bool mainCamera, float coarseBeyond);
  glm::mat4 LightMatrix(const RenderScene& scene, const RenderCamera& main) const;
  void DrawOverlay(const glm::vec4& colour);
  // Counts the triangles of a draw and, every few thousand, lets the driver start
  // drawing what it has (now, when `now` is set).
  void HandOver(int triangles, bool now = false);
  // Marks the items that stand between the main camera and the player.
  void MarkOccluders(const RenderScene& scene, const RenderCamera& main);
  // The multisampled picture the world is drawn into, sized to the frame; false when it cannot be made.
  bool PrepareMsaa(int width, int height);
  // The world into the bound framebuffer, width x height.
  void DrawWorld(const RenderScene& scene, int width, int height);
  // The picture the world is drawn into before the copy to the frame; false when it cannot be made.
  bool PreparePicture(int width, int height);
  // The picture onto the bound framebuffer of width x height: scaled, its edges blended.
  void CopyPicture(int width, int height);

  // The lit program in two builds, with and without the shadow lookup.
  struct LitProgram {
    ShaderProgram program;
    int uViewProj = -1, uPalette = -1, uLightVp = -1, uLightDir = -1, uLightColour = -1, uAmbient = -1,
        uFogColour = -1, uFog = -1, uCamera = -1, uShadow = -1, uTint = -1, uWindowGlow = -1, uRimColour = -1,
        uPointCount = -1, uPointPos = -1, uPointColour = -1;
    bool Build(const char* name, const char* vertex, const char* fragment);
  };

  void SetPointLights(const LitProgram& lit, const RenderScene& scene, const RenderCamera* main);

  RendererOptions m_Options;
  LitProgram m_Lit, m_LitShadowed, m_LitLights, m_LitShadowedLights;
  ShaderProgram m_Depth;
  ShaderProgram m_Overlay;
  ShaderProgram m_Copy;  // the anti-aliased copy of the picture
  int m_uCopyPicture = -1, m_uCopyScale = -1;
  PictureSettings m_Picture;
  unsigned int m_nPictureFbo = 0, m_nPictureColour = 0, m_nPictureDepth = 0;
  int m_nPictureWidth = 0, m_nPictureHeight = 0;
  bool m_bPictureFailed = false;
  unsigned int m_nShadowFbo = 0, m_nShadowTex = 0, m_nOverlayVao = 0;
  unsigned int m_nMsaaFbo = 0, m_nMsaaColour = 0, m_nMsaaDepth = 0;
  int m_nMsaaWidth = 0, m_nMsaaHeight = 0, m_nMsaaSamples = 0;
  unsigned int m_nPaletteTex = 0, m_nInstanceVbo = 0;
  int m_nPaletteRows = 0;
  int m_nShadowSize = 0;
  bool m_bSoftShadows = false;
  std::unordered_map<const Model*, GpuMesh> m_Meshes;
  std::unordered_map<const Model*, std::vector<glm::mat4>> m_RestJoints;
  // Per frame: each item's first palette entry (-1 when it has no model),
  // the palette itself, and the scratch lists of a pass.
  std::vector<int> m_ItemBase;
  std::vector<glm::mat4> m_Palette;
  std::vector<glm::vec4> m_PaletteRows;  // the palette as uploaded
  std::vector<int> m_Visible;
  std::vector<std::uint8_t> m_Faded;  // per item: 1 when it stands between the camera and the player
  std::vector<Instance> m_Instances;
  SceneStats m_Stats;
  // The light box of the shadow map as last drawn, and frames since then.
  glm::mat4 m_ShadowVp{1.0f};
  bool m_bShadowValid = false;
  int m_nShadowAge = 0;
  // Triangles sent since the driver was last told to start on them (see HandOver).
  int m_nTrianglesQueued = 0;
  // Uniform locations, looked up once.
  int m_uDepthViewProj = -1, m_uDepthPalette = -1;
  int m_uOverlayColour = -1;
};

}  // namespace gw::render
