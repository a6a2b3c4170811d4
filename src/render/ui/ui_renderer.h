#pragma once
// Draws a DrawList over the frame: solid rectangles, procedural sprites (with
// fill amounts and button looks) and marked-up text, batched by texture.
#include "render/gl/shader.h"
#include "render/ui/draw_list.h"
#include "render/ui/sprite_atlas.h"
#include "render/ui/text_renderer.h"
#include "render/ui/ui_canvas.h"

#include <map>
#include <string>
#include <vector>

namespace gw::render {

std::vector<ShaderSource> UiShaders();

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(const std::string& fontDir);
  void Render(const DrawList& list, const UiCanvas& canvas);
  TextRenderer& Text() { return m_Text; }
  // Width of marked-up text in canvas units at a font size (for layout).
  float MeasureText(const std::string& markup, float fontSize, const UiCanvas& canvas);
  int DrawCalls() const { return m_nDrawCalls; }
  // True when a command of the list paints the whole canvas opaquely (a colour or an
  // atlas picture without a see-through pixel, at full alpha, unclipped and unturned):
  // what is drawn before the interface, the 3D view, cannot be seen that frame.
  bool CoversCanvas(const DrawList& list, const UiCanvas& canvas);
  // Sprites drawn with the stand-in painter because the atlas has no art for them
  // (every draw counts; the shipped game's count is 0), and their names.
  static int PlaceholderUses();
  static std::vector<std::string> PlaceholderNames();
  // What a sprite name draws from: its atlas entry (or, disabled, its "_disabled" look),
  // else nullptr and the stand-in painter, which is counted.
  static const AtlasSprite* Resolve(const SpriteAtlas& atlas, const std::string& name, Look look, bool& ownLook);

  // What the last frame drew, in framebuffer pixels (origin top left), in drawing
  // order: each text's letters and each picture's box. The interface checks measure
  // the rendered pixels of a text against what is drawn behind it with this.
  struct Drawn {
    bool text = false;
    std::string what;  // the text, or the picture's name
    glm::vec2 lo{0.0f}, hi{0.0f};
    float alpha = 1.0f;
  };
  const std::vector<Drawn>& LastFrame() const { return m_Drawn; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float fillMode, fillAmount, lx, ly;
  };
  unsigned int SpriteTexture(const std::string& name);
  void Quad(unsigned int texture, glm::vec2 p0, glm::vec2 p1, const glm::vec4& colour, float fillMode = 0.0f,
            float fillAmount = 1.0f, glm::vec2 uv0 = glm::vec2(0.0f), glm::vec2 uv1 = glm::vec2(1.0f),
            glm::vec2 l0 = glm::vec2(0.0f), glm::vec2 l1 = glm::vec2(1.0f));
  // A sprite from the atlas or the stand-in painter, nine-sliced when it has borders,
  // turned by `degrees` about its centre.
  void DrawSprite(const DrawCommand& c, const UiCanvas& canvas);
  void Flush();
  // The clip of the command being drawn, in pixels, when it has one.
  bool m_bClip = false;
  glm::vec2 m_ClipLo{0.0f}, m_ClipHi{0.0f};
  void DrawText(const DrawCommand& c, const UiCanvas& canvas);

  ShaderProgram m_Program;
  unsigned int m_nVao = 0, m_nVbo = 0, m_nWhite = 0;
  int m_uScreen = -1, m_uTexture = -1;
  std::vector<Vertex> m_Batch;
  unsigned int m_nBatchTexture = 0;
  std::map<std::string, unsigned int, std::less<>> m_Sprites;
  std::map<std::string, bool, std::less<>> m_OpaqueSprites;  // atlas pictures without a see-through pixel
  SpriteAtlas m_Atlas;
  std::vector<unsigned int> m_AtlasPages;
  TextRenderer m_Text;
  int m_nDrawCalls = 0;
  std::vector<Drawn> m_Drawn;
  // GW_UI_DRAWN_LOG names a file that gets every frame's record ("frame N", then one
  // line per item): the window checks read it beside the frames they shoot.
  std::string m_strDrawnLog;
  int m_nFrame = 0;
  void WriteDrawnLog();
};

}  // namespace gw::render
