#include "render/ui/ui_renderer.h"

#include "render/gl/gl_check.h"
#include "render/ui/markup.h"
#include "render/scene/scene_renderer.h"
#include "render/ui/sprite_painter.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gw::render {
namespace {

const char* kUiVs = R"(
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vFill;
void main() {
  vUv = aPosUv.zw;
  vColour = aColour;
  vFill = aFill;
  vec2 ndc = aPosUv.xy / uScreen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vFill;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
  // Modes from 10 up are the same fills drawn greyed out (disabled widgets).
  int mode = int(vFill.x + 0.5);
  bool grey = mode >= 10;
  if (grey) mode -= 10;
  float amount = vFill.y;
  if (mode == 1 && vFill.z > amount) discard;
  if (mode == 2 && 1.0 - vFill.w > amount) discard;
  if (mode == 3) {
    // Clockwise from twelve o'clock, like a cooldown dial.
    vec2 d = vFill.zw - vec2(0.5);
    float a = atan(d.x, -d.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    if (a > amount) discard;
  }
  vec4 c = texture(uTexture, vUv) * vColour;
  if (grey) c.rgb = vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11)));
  if (c.a <= 0.002) discard;
  fragColour = c;
}
)";

}  // namespace

std::vector<ShaderSource> UiShaders() { return {{"ui", kUiVs, kUiFs}}; }

std::vector<ShaderSource> BuiltInShaders() {
  std::vector<ShaderSource> all = SceneShaders();
  for (const ShaderSource& s : UiShaders()) all.push_back(s);
  return all;
}

UiRenderer::~UiRenderer() {
  for (auto& [name, tex] : m_Sprites) glDeleteTextures(1, &tex);
  if (m_nWhite != 0) glDeleteTextures(1, &m_nWhite);
  if (m_nVbo != 0) glDeleteBuffers(1, &m_nVbo);
  if (m_nVao != 0) glDeleteVertexArrays(1, &m_nVao);
}

bool UiRenderer::Init(const std::string& fontDir) {
  if (!m_Program.Build("ui", kUiVs, kUiFs)) return false;
  m_uScreen = m_Program.Uniform("uScreen");
  m_uTexture = m_Program.Uniform("uTexture");
  glGenVertexArrays(1, &m_nVao);
  glBindVertexArray(m_nVao);
  glGenBuffers(1, &m_nVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_nVbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, fillMode)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_nWhite);
  glBindTexture(GL_TEXTURE_2D, m_nWhite);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (!m_Text.Init(fontDir)) {
    // The game still draws its panels and sprites without text.
    spdlog::error("{}", m_Text.LastError());
  }
  return GlCheck("UiRenderer::Init");
}

unsigned int UiRenderer::SpriteTexture(const std::string& name) {
  auto it = m_Sprites.find(name);
  if (it != m_Sprites.end()) return it->second;
  const Image img = PaintSprite(name);
  unsigned int tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // Plain bilinear: sprites are drawn near their painted size, and trilinear
  // filtering costs a software renderer several times as much per pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  m_Sprites.emplace(name, tex);
  return tex;
}

void UiRenderer::Quad(unsigned int texture, glm::vec2 p0, glm::vec2 p1, const glm::vec4& c, float fillMode,
                      float fillAmount) {
  if (c.a <= 0.0f || p1.x <= p0.x || p1.y <= p0.y) return;
  // Texture and fill coordinates run 0..1 across the whole quad; a clip cuts
  // the quad and moves them with its edges, so the part shown is unchanged.
  glm::vec2 t0(0.0f), t1(1.0f);
  if (m_bClip) {
    const glm::vec2 q0 = glm::max(p0, m_ClipLo), q1 = glm::min(p1, m_ClipHi);
    if (q1.x <= q0.x || q1.y <= q0.y) return;
    const glm::vec2 span = p1 - p0;
    t0 = (q0 - p0) / span;
    t1 = (q1 - p0) / span;
    p0 = q0;
    p1 = q1;
  }
  if (texture != m_nBatchTexture) Flush();
  m_nBatchTexture = texture;
  const Vertex v00{p0.x, p0.y, t0.x, t0.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, t0.x, t0.y};
  const Vertex v10{p1.x, p0.y, t1.x, t0.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, t1.x, t0.y};
  const Vertex v01{p0.x, p1.y, t0.x, t1.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, t0.x, t1.y};
  const Vertex v11{p1.x, p1.y, t1.x, t1.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, t1.x, t1.y};
  m_Batch.insert(m_Batch.end(), {v00, v10, v11, v00, v11, v01});
}

void UiRenderer::Flush() {
  if (m_Batch.empty()) return;
  glBindTexture(GL_TEXTURE_2D, m_nBatchTexture);
  glBindBuffer(GL_ARRAY_BUFFER, m_nVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Batch.size() * sizeof(Vertex)), m_Batch.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Batch.size()));
  ++m_nDrawCalls;
  m_Batch.clear();
}

float UiRenderer::MeasureText(const std::string& markup, float fontSize, const UiCanvas& canvas) {
  const float scale = canvas.Scale();
  const int px = std::max(4, static_cast<int>(std::lround(fontSize * scale)));
  float width = 0.0f, best = 0.0f;
  for (const TextRun& run : ParseMarkup(markup, glm::vec4(1.0f))) {
    size_t start = 0;
    while (start <= run.text.size()) {
      const size_t nl = run.text.find('\n', start);
      const std::string line = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      std::vector<bool> hangul;
      const std::vector<std::string> pieces = SplitByScript(line, hangul);
      for (size_t i = 0; i < pieces.size(); ++i) {
        int w = 0, h = 0;
        if (m_Text.Measure(pieces[i], hangul[i], px, w, h)) width += static_cast<float>(w) / scale;
      }
      if (nl == std::string::npos) break;
      best = std::max(best, width);
      width = 0.0f;
      start = nl + 1;
    }
  }
  return std::max(best, width);
}

void UiRenderer::DrawText(const DrawCommand& c, const UiCanvas& canvas) {
  const float scale = canvas.Scale();
  const int px = std::max(4, static_cast<int>(std::lround(c.fontSize * scale)));
  // Lay the runs out into lines of textured pieces, then align the block.
  struct Piece {
    const TextTexture* tex;
    glm::vec4 colour;
    float x;
  };
  std::vector<std::vector<Piece>> lines(1);
  std::vector<float> widths(1, 0.0f);
  float lineHeight = static_cast<float>(px) * 1.2f;
  const std::vector<TextRun> runs = c.runs.empty() ? ParseMarkup(c.name, c.colour) : c.runs;
  for (const TextRun& run : runs) {
    size_t start = 0;
    while (start <= run.text.size()) {
      const size_t nl = run.text.find('\n', start);
      const std::string line = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      std::vector<bool> hangul;
      const std::vector<std::string> pieces = SplitByScript(line, hangul);
      for (size_t i = 0; i < pieces.size(); ++i) {
        const TextTexture* t = m_Text.Get(pieces[i], hangul[i], px);
        if (t == nullptr) continue;
        lines.back().push_back(Piece{t, run.colour, widths.back()});
        widths.back() += static_cast<float>(t->width);
        lineHeight = std::max(lineHeight, static_cast<float>(t->height));
      }
      if (nl == std::string::npos) break;
      lines.emplace_back();
      widths.push_back(0.0f);
      start = nl + 1;
    }
  }
  const glm::vec2 boxPos = canvas.ToPixels(c.position);
  const glm::vec2 boxSize = canvas.ToPixels(c.size);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float y = boxPos.y;
  if (c.alignY == Align::e_CENTRE) y += (boxSize.y - blockHeight) * 0.5f;
  if (c.alignY == Align::e_END) y += boxSize.y - blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    float x = boxPos.x;
    if (c.alignX == Align::e_CENTRE) x += (boxSize.x - widths[l]) * 0.5f;
    if (c.alignX == Align::e_END) x += boxSize.x - widths[l];
    // Whole pixels keep glyphs sharp.
    x = std::round(x);
    const float ly = std::round(y + lineHeight * static_cast<float>(l));
    for (const Piece& p : lines[l]) {
      const glm::vec2 p0(x + p.x, ly);
      Quad(p.tex->texture, p0, p0 + glm::vec2(static_cast<float>(p.tex->width), static_cast<float>(p.tex->height)),
           p.colour);
    }
  }
}

void UiRenderer::Render(const DrawList& list, const UiCanvas& canvas) {
  m_nDrawCalls = 0;
  if (!m_Program.Valid()) return;
  glViewport(0, 0, canvas.pixelWidth, canvas.pixelHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m_Program.Use();
  glUniform2f(m_uScreen, static_cast<float>(canvas.pixelWidth), static_cast<float>(canvas.pixelHeight));
  glUniform1i(m_uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m_nVao);
  m_nBatchTexture = 0;
  for (const DrawCommand& c : list.Commands()) {
    const glm::vec2 p0 = canvas.ToPixels(c.position);
    const glm::vec2 p1 = canvas.ToPixels(c.position + c.size);
    m_bClip = c.clipped;
    if (m_bClip) {
      m_ClipLo = canvas.ToPixels(c.clipPosition);
      m_ClipHi = canvas.ToPixels(c.clipPosition + c.clipSize);
    }
    switch (c.kind) {
      case DrawCommand::Kind::e_RECT:
        Quad(m_nWhite, p0, p1, c.colour);
        break;
      case DrawCommand::Kind::e_SPRITE: {
        const float mode = static_cast<float>(static_cast<int>(c.fillMethod) + (c.look == Look::e_DISABLED ? 10 : 0));
        if (c.fillMethod != FillMethod::e_NONE && c.fill <= 0.0f) break;
        if (std::string word = SpriteWord(c.name); !word.empty()) {
          // A word sprite is its word, as large as its box allows.
          DrawCommand text;
          text.kind = DrawCommand::Kind::e_TEXT;
          text.position = c.position;
          text.size = c.size;
          text.fontSize = c.size.y * 0.8f;
          text.alignX = Align::e_CENTRE;
          text.runs = {TextRun{std::move(word), LookColour(c.colour, c.look)}};
          DrawText(text, canvas);
          break;
        }
        Quad(SpriteTexture(c.name), p0, p1, LookColour(c.colour, c.look), mode, c.fill);
        break;
      }
      case DrawCommand::Kind::e_TEXT:
        DrawText(c, canvas);
        break;
    }
  }
  Flush();
  m_bClip = false;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  m_Text.EndFrame();
  GlCheck("ui pass");
}

}  // namespace gw::render
