/*
 * Turns a DrawList into textured triangles in framebuffer pixels and draws them with a single
 * shader program. Render sets the GL state and walks the commands in order; rectangles, sprites
 * and text all end as vertices in m_Batch, which Flush uploads and draws when the texture changes
 * and once more at the end. Init has to build the program, vertex layout and textures first. The
 * clip rectangle and the batch texture are members, so the drawing helpers depend on what Render
 * set for the current command. A record of the boxes drawn is gathered on the way, for LastFrame
 * and the optional log.
 */
#include "render/ui/ui_renderer.h"

#include "render/gl/gl_check.h"
#include "render/ui/markup.h"
#include "render/scene/scene_renderer.h"
#include "render/ui/sprite_painter.h"
#include "render/ui/text_layout.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <set>

namespace gw::render {
namespace {

// Positions arrive in pixels with y down, while clip space runs from -1 to 1 with y up, hence the
// negated y. On a 1280x720 screen, pixel (320, 180) becomes (-0.5, -0.5) and then (-0.5, 0.5), in
// the upper left quarter.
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

// vFill holds the mode, the amount and the position within the whole widget (0 to 1, y down). With
// amount 0.25, mode 1 keeps the left quarter, mode 2 the bottom quarter (y from 0.75) and mode 3
// the wedge from twelve to three o'clock. The mode travels as a float, so 0.5 is added before
// truncating to round it.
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

// Deleting GL objects needs their context, so the renderer must go before the Window whose
// destructor deletes that context. A zero name means the object was not created.
UiRenderer::~UiRenderer() {
  for (auto& [name, tex] : m_Sprites) glDeleteTextures(1, &tex);
  for (unsigned int tex : m_AtlasPages) glDeleteTextures(1, &tex);
  if (m_nWhite != 0) glDeleteTextures(1, &m_nWhite);
  if (m_nVbo != 0) glDeleteBuffers(1, &m_nVbo);
  if (m_nVao != 0) glDeleteVertexArrays(1, &m_nVao);
}

// Atlas pages and painted sprites alike. Plain bilinear: sprites are drawn near their
// painted size, and trilinear filtering costs a software renderer several times as
// much per pixel.
static unsigned int UploadSpriteTexture(const Image& img) {
  unsigned int tex = 0;
  glGenTextures(1, &tex);
  // This changes the bound texture even while quads are waiting in the batch; Flush binds its own
  // texture again before drawing.
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are read as tightly packed, whatever alignment an earlier upload left set.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // No mipmaps are uploaded, so the filter must be one that needs none; GL's default minifying
  // filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

// Returns false only when the shader program cannot be built or the closing GL check returns
// false. A missing atlas or font is logged and the renderer carries on without it.
bool UiRenderer::Init(const std::string& fontDir) {
  if (const char* log = std::getenv("GW_UI_DRAWN_LOG"); log != nullptr && *log != '\0') {
    m_strDrawnLog = log;
    // Opening with trunc and dropping the stream at once empties the file, since WriteDrawnLog
    // only appends.
    std::ofstream(m_strDrawnLog, std::ios::trunc);
  }
  if (!m_Program.Build("ui", kUiVs, kUiFs)) return false;
  m_uScreen = m_Program.Uniform("uScreen");
  m_uTexture = m_Program.Uniform("uTexture");
  glGenVertexArrays(1, &m_nVao);
  glBindVertexArray(m_nVao);
  glGenBuffers(1, &m_nVbo);
  // Each glVertexAttribPointer call below captures the buffer bound here and stores it in the
  // bound vertex array, so both bindings must come first.
  glBindBuffer(GL_ARRAY_BUFFER, m_nVbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // The three attributes read Vertex as groups of four floats, each offset naming the first field
  // of its group. Reordering or inserting fields in Vertex breaks this layout and the brace lists
  // that fill it.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, fillMode)));
  glBindVertexArray(0);
  // One white pixel multiplied by the vertex colour gives that colour, so solid rectangles go
  // through the same shader and batch as pictures.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_nWhite);
  glBindTexture(GL_TEXTURE_2D, m_nWhite);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  std::string atlasError;
  if (m_Atlas.Load(AtlasDir(), atlasError)) {
    // Textures are pushed in page order, so AtlasSprite::page indexes both m_AtlasPages and
    // m_Atlas.Pages().
    for (const Image& page : m_Atlas.Pages()) m_AtlasPages.push_back(UploadSpriteTexture(page));
  } else {
    // Without the atlas every sprite falls back to the stand-in painter (and is counted).
    spdlog::error("interface art: {}", atlasError);
  }
  if (!m_Text.Init(fontDir)) {
    // The game still draws its panels and sprites without text.
    spdlog::error("{}", m_Text.LastError());
  }
  return GlCheck("UiRenderer::Init");
}

unsigned int UiRenderer::SpriteTexture(const std::string& name) {
  auto it = m_Sprites.find(name);
  if (it != m_Sprites.end()) return it->second;
  const unsigned int tex = UploadSpriteTexture(PaintSprite(name));
  m_Sprites.emplace(name, tex);
  return tex;
}

// Adds one upright quad to the batch. p0 is the top left and p1 the bottom right corner in pixels,
// uv0 to uv1 the part of the texture shown, and l0 to l1 the part of the widget covered, which the
// shader uses for fills.
void UiRenderer::Quad(unsigned int texture, glm::vec2 p0, glm::vec2 p1, const glm::vec4& c, float fillMode,
                      float fillAmount, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 l0, glm::vec2 l1) {
  // Leaving on an empty box also keeps the span below from being zero where the clip divides by
  // it.
  if (c.a <= 0.0f || p1.x <= p0.x || p1.y <= p0.y) return;
  // Texture and fill coordinates run across the quad; a clip cuts the quad and moves
  // them with its edges, so the part shown is unchanged.
  if (m_bClip) {
    const glm::vec2 q0 = glm::max(p0, m_ClipLo), q1 = glm::min(p1, m_ClipHi);
    if (q1.x <= q0.x || q1.y <= q0.y) return;
    const glm::vec2 span = p1 - p0;
    // a and b are the kept part as fractions of the quad: with x from 100 to 300 and a clip from
    // 150 to 250 they are 0.25 and 0.75, so a full 0 to 1 texture range becomes 0.25 to 0.75.
    const glm::vec2 a = (q0 - p0) / span, b = (q1 - p0) / span;
    const glm::vec2 du = uv1 - uv0, dl = l1 - l0;
    // The far ends are computed first because they still need the old uv0 and l0.
    uv1 = uv0 + du * b;
    uv0 = uv0 + du * a;
    l1 = l0 + dl * b;
    l0 = l0 + dl * a;
    p0 = q0;
    p1 = q1;
  }
  // Flush draws with m_nBatchTexture, so it must run before the new texture is stored.
  if (texture != m_nBatchTexture) Flush();
  m_nBatchTexture = texture;
  const Vertex v00{p0.x, p0.y, uv0.x, uv0.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, l0.x, l0.y};
  const Vertex v10{p1.x, p0.y, uv1.x, uv0.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, l1.x, l0.y};
  const Vertex v01{p0.x, p1.y, uv0.x, uv1.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, l0.x, l1.y};
  const Vertex v11{p1.x, p1.y, uv1.x, uv1.y, c.r, c.g, c.b, c.a, fillMode, fillAmount, l1.x, l1.y};
  // Two triangles share the diagonal from v00 to v11. Their winding does not matter, as Render
  // turns culling off.
  m_Batch.insert(m_Batch.end(), {v00, v10, v11, v00, v11, v01});
}

namespace {
// The count and the name set are shared by all renderers of the process, because Resolve is
// static.
int g_nPlaceholderUses = 0;
std::set<std::string>& PlaceholderSet() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

int UiRenderer::PlaceholderUses() { return g_nPlaceholderUses; }
std::vector<std::string> UiRenderer::PlaceholderNames() {
  return {PlaceholderSet().begin(), PlaceholderSet().end()};
}

// For Look::e_DISABLED the name with "_disabled" is tried first, and ownLook then tells the caller
// that the art already looks disabled. Otherwise the plain name is looked up; each miss raises the
// count and returns nullptr.
const AtlasSprite* UiRenderer::Resolve(const SpriteAtlas& atlas, const std::string& name, Look look, bool& ownLook) {
  ownLook = false;
  if (look == Look::e_DISABLED) {
    if (const AtlasSprite* s = atlas.Find(name + "_disabled")) {
      ownLook = true;
      return s;
    }
  }
  if (const AtlasSprite* s = atlas.Find(name)) return s;
  ++g_nPlaceholderUses;
  // insert reports true only for a new name, so a missing picture warns once and not on every
  // frame.
  if (PlaceholderSet().insert(name).second) spdlog::warn("interface art: no picture for sprite \"{}\"", name);
  return nullptr;
}

void UiRenderer::DrawSprite(const DrawCommand& c, const UiCanvas& canvas) {
  {
    Drawn drawn;
    drawn.what = c.name;
    drawn.lo = canvas.ToPixels(c.position);
    drawn.hi = canvas.ToPixels(c.position + c.size);
    if (m_bClip) {
      drawn.lo = glm::max(drawn.lo, m_ClipLo);
      drawn.hi = glm::min(drawn.hi, m_ClipHi);
    }
    drawn.alpha = c.colour.a;
    // A box that the clip has emptied is not recorded.
    if (drawn.hi.x > drawn.lo.x && drawn.hi.y > drawn.lo.y) m_Drawn.push_back(std::move(drawn));
  }
  bool ownLook = false;
  const AtlasSprite* a = Resolve(m_Atlas, c.name, c.look, ownLook);
  // Art made for the disabled look is drawn as normal, or it would be greyed a second time.
  const Look look = ownLook ? Look::e_NORMAL : c.look;
  // The numeric value of FillMethod goes straight to the shader, so the two must agree. Adding 10
  // asks for grey: method 2 on a disabled widget is sent as 12.
  const float mode = static_cast<float>(static_cast<int>(c.fillMethod) + (look == Look::e_DISABLED ? 10 : 0));
  const glm::vec4 colour = LookColour(c.colour, look);
  glm::vec2 p0 = canvas.ToPixels(c.position), p1 = canvas.ToPixels(c.position + c.size);
  if (a == nullptr || static_cast<size_t>(a->page) >= m_AtlasPages.size()) {
    Quad(SpriteTexture(c.name), p0, p1, colour, mode, c.fill);
    return;
  }
  const unsigned int tex = m_AtlasPages[static_cast<size_t>(a->page)];
  const glm::vec2 page(static_cast<float>(m_Atlas.Pages()[static_cast<size_t>(a->page)].width),
                       static_cast<float>(m_Atlas.Pages()[static_cast<size_t>(a->page)].height));
  // Atlas pixels become fractions of the page: a sprite at x 256, 128 wide, on a 1024-pixel page
  // spans 0.25 to 0.375.
  const glm::vec2 uv0 = glm::vec2(static_cast<float>(a->x), static_cast<float>(a->y)) / page;
  const glm::vec2 uv1 = glm::vec2(static_cast<float>(a->x + a->width), static_cast<float>(a->y + a->height)) / page;
  if (c.rotation != 0.0f && !a->NineSlice()) {
    // A turning picture (spinner, light rays): the quad's corners turn about its centre.
    Flush();
    // These vertices go into the batch without Quad, so the texture is set by hand, after the
    // flush; set earlier, the waiting quads would be drawn with it.
    m_nBatchTexture = tex;
    const glm::vec2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
    // With y down, the negated angle makes positive rotations turn counter-clockwise on screen: at
    // 90 degrees the offset (1, 0) becomes (0, -1), pointing up.
    const float r = glm::radians(-c.rotation), cs = std::cos(r), sn = std::sin(r);
    auto at = [&](float sx, float sy) {
      const glm::vec2 d(half.x * sx, half.y * sy);
      return centre + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    };
    const glm::vec2 q[4] = {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
    const glm::vec2 t[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    const glm::vec2 l[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = Vertex{q[i].x, q[i].y, t[i].x, t[i].y, colour.r, colour.g, colour.b, colour.a, mode, c.fill, l[i].x, l[i].y};
    }
    m_Batch.insert(m_Batch.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    return;
  }
  if (!a->NineSlice()) {
    Quad(tex, p0, p1, colour, mode, c.fill, uv0, uv1);
    return;
  }
  // Nine slices: the corners keep their size (painted at `density` pixels per canvas
  // unit), the edges stretch one way and the middle both; fill coordinates stay those
  // of the whole widget.
  const float scale = canvas.Scale() / a->density;
  const glm::vec2 size = p1 - p0;
  // Borders go from painted pixels to screen pixels: a left border of 20 at density 2 and canvas
  // scale 1.5 is 15 pixels wide.
  glm::vec2 lo(static_cast<float>(a->left) * scale, static_cast<float>(a->top) * scale);
  glm::vec2 hi(static_cast<float>(a->right) * scale, static_cast<float>(a->bottom) * scale);
  // A widget smaller than its two corners shrinks them to fit.
  const glm::vec2 shrink = glm::min(glm::vec2(1.0f), size / glm::max(lo + hi, glm::vec2(1e-3f)));
  // Both axes take the smaller factor, so corners keep their proportions. Two 15-pixel corners in
  // a box 20 wide give a factor of 2/3 and shrink to 10 each.
  lo *= std::min(shrink.x, shrink.y);
  hi *= std::min(shrink.x, shrink.y);
  const float xs[4] = {p0.x, p0.x + lo.x, p1.x - hi.x, p1.x};
  const float ys[4] = {p0.y, p0.y + lo.y, p1.y - hi.y, p1.y};
  // The texture is cut at the painted borders regardless of shrinking, so a shrunken corner still
  // shows its whole picture.
  const float us[4] = {uv0.x, uv0.x + static_cast<float>(a->left) / page.x, uv1.x - static_cast<float>(a->right) / page.x, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + static_cast<float>(a->top) / page.y, uv1.y - static_cast<float>(a->bottom) / page.y, uv1.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const glm::vec2 q0(xs[i], ys[j]), q1(xs[i + 1], ys[j + 1]);
      // The last two arguments place the slice within the whole widget, so a half fill cuts across
      // the nine slices as if they were one picture. Quad drops slices without area, such as those
      // of a zero border.
      Quad(tex, q0, q1, colour, mode, c.fill, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, (q0 - p0) / size, (q1 - p0) / size);
    }
  }
}

// Looks for one command that hides everything beneath it by itself; several commands that cover
// the canvas together do not count. Doubtful cases are passed over, so the answer leans towards
// false.
bool UiRenderer::CoversCanvas(const DrawList& list, const UiCanvas& canvas) {
  const glm::vec2 frame(static_cast<float>(canvas.pixelWidth), static_cast<float>(canvas.pixelHeight));
  for (const DrawCommand& c : list.Commands()) {
    if (c.kind == DrawCommand::Kind::e_TEXT || c.colour.a < 1.0f || c.clipped || c.rotation != 0.0f) continue;
    if (c.look != Look::e_NORMAL || (c.fillMethod != FillMethod::e_NONE && c.fill < 1.0f)) continue;
    const glm::vec2 lo = canvas.ToPixels(c.position), hi = canvas.ToPixels(c.position + c.size);
    if (lo.x > 0.0f || lo.y > 0.0f || hi.x < frame.x || hi.y < frame.y) continue;
    if (c.kind == DrawCommand::Kind::e_RECT) return true;
    // Scanning a picture's pixels is slow, so the answer is kept per name. A name without atlas
    // art is stored as not opaque.
    auto known = m_OpaqueSprites.find(c.name);
    if (known == m_OpaqueSprites.end()) {
      bool opaque = false;
      const AtlasSprite* a = m_Atlas.Find(c.name);
      if (a != nullptr && static_cast<size_t>(a->page) < m_Atlas.Pages().size()) {
        const Image& page = m_Atlas.Pages()[static_cast<size_t>(a->page)];
        // The right and bottom edges are checked against the page before pixels are read. The
        // loops then stop at the first pixel whose alpha is below 255.
        opaque = a->width > 0 && a->height > 0 && a->x + a->width <= page.width && a->y + a->height <= page.height;
        for (int y = a->y; opaque && y < a->y + a->height; ++y) {
          for (int x = a->x; opaque && x < a->x + a->width; ++x) opaque = page.Pixel(x, y)[3] == 255;
        }
      }
      known = m_OpaqueSprites.emplace(c.name, opaque).first;
    }
    if (known->second) return true;
  }
  return false;
}

// Draws the waiting vertices and empties the batch. It relies on the program, uniforms and vertex
// array that Render has set; an empty batch costs no draw call, so Quad can call it on each
// texture change.
void UiRenderer::Flush() {
  if (m_Batch.empty()) return;
  glBindTexture(GL_TEXTURE_2D, m_nBatchTexture);
  glBindBuffer(GL_ARRAY_BUFFER, m_nVbo);
  // Replacing the whole store lets the driver hand out new memory instead of waiting for an
  // earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Batch.size() * sizeof(Vertex)), m_Batch.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Batch.size()));
  ++m_nDrawCalls;
  m_Batch.clear();
}

// Measures in whole font pixels and divides by the scale. Size 14 at scale 1.5 is measured at 21
// pixels, and a piece 63 pixels wide counts as 42 canvas units.
float UiRenderer::MeasureText(const std::string& markup, float fontSize, const UiCanvas& canvas) {
  const float scale = canvas.Scale();
  const int px = std::max(4, static_cast<int>(std::lround(fontSize * scale)));
  // width runs on from one markup run to the next, since a colour change does not end a line; only
  // a newline closes it and compares it with best.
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
  // The last line has no newline to close it, so it is compared here.
  return std::max(best, width);
}

void UiRenderer::DrawText(const DrawCommand& c, const UiCanvas& canvas) {
  const float scale = canvas.Scale();
  // Ready-made runs win over the markup in c.name; Render uses this for word sprites.
  const std::vector<TextRun> runs = c.runs.empty() ? ParseMarkup(c.name, c.colour) : c.runs;
  const glm::vec2 boxPos = canvas.ToPixels(c.position);
  const glm::vec2 boxSize = c.size * scale;
  const TextLayout layout = LayOutText(m_Text, runs, boxSize, c.fontSize, scale);
  const auto& words = layout.words;
  const auto& lines = layout.lines;
  const auto& widths = layout.widths;
  const float lineHeight = layout.lineHeight;
  const int px = layout.pixelSize;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float y = boxPos.y;
  // A block taller than its box gets a negative offset and sticks out equally above and below.
  if (c.alignY == Align::e_CENTRE) y += (boxSize.y - blockHeight) * 0.5f;
  if (c.alignY == Align::e_END) y += boxSize.y - blockHeight;
  // Light text gets a dark rim (and dark text none): it reads over any picture.
  const float rim = std::max(1.0f, std::round(static_cast<float>(px) / 12.0f));
  Drawn drawn;
  drawn.text = true;
  // The bounds start inside out so that the first word drawn sets them. If nothing is drawn they
  // stay so, and the test at the end drops the record.
  drawn.lo = glm::vec2(1e9f);
  drawn.hi = glm::vec2(-1e9f);
  float alpha = 0.0f;
  for (const TextWord& w : words) {
    if (!w.space && !w.newline) {
      drawn.what += (drawn.what.empty() ? "" : " ") + w.text;
      alpha = std::max(alpha, w.colour.a);
    }
  }
  drawn.alpha = alpha;
  // The first pass draws the rims and the second the letters, so no rim covers a neighbouring
  // word's letters.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t l = 0; l < lines.size(); ++l) {
      float x = boxPos.x;
      if (c.alignX == Align::e_CENTRE) x += (boxSize.x - widths[l]) * 0.5f;
      if (c.alignX == Align::e_END) x += boxSize.x - widths[l];
      // Whole pixels keep glyphs sharp.
      x = std::round(x);
      const float ly = std::round(y + lineHeight * static_cast<float>(l));
      for (const TextLayout::Placed& p : lines[l]) {
        const TextWord& w = words[p.word];
        if (w.space) continue;
        const TextTexture* t = m_Text.Get(w.text, w.hangul, px);
        if (t == nullptr) continue;
        const glm::vec2 p0(x + p.x, ly);
        const glm::vec2 sz(static_cast<float>(t->width), static_cast<float>(t->height));
        if (pass == 0) {
          // Brightness weighted by how the eye sees each colour: white gives 1.0 and gets a rim,
          // pure red gives 0.21 and gets none.
          const float luma = 0.2126f * w.colour.r + 0.7152f * w.colour.g + 0.0722f * w.colour.b;
          if (luma < 0.45f) continue;
          const glm::vec4 dark(0.05f, 0.05f, 0.07f, 0.9f * w.colour.a);
          // Eight copies surround the letters and the ninth falls lower as a shadow. At 24 pixels
          // rim is 2, which puts the shadow at (2, 4).
          const glm::vec2 offsets[] = {{-rim, 0}, {rim, 0}, {0, -rim}, {0, rim}, {rim, rim}, {-rim, rim}, {rim, -rim}, {-rim, -rim}, {rim, rim * 2}};
          for (const glm::vec2& o : offsets) Quad(t->texture, p0 + o, p0 + o + sz, dark);
        } else {
          Quad(t->texture, p0, p0 + sz, w.colour);
          // Only the letters widen the recorded box; the rim is left out.
          drawn.lo = glm::min(drawn.lo, p0);
          drawn.hi = glm::max(drawn.hi, p0 + sz);
        }
      }
    }
  }
  if (m_bClip) {
    drawn.lo = glm::max(drawn.lo, m_ClipLo);
    drawn.hi = glm::min(drawn.hi, m_ClipHi);
  }
  if (drawn.hi.x > drawn.lo.x && drawn.hi.y > drawn.lo.y) m_Drawn.push_back(std::move(drawn));
}

void UiRenderer::WriteDrawnLog() {
  std::ofstream log(m_strDrawnLog, std::ios::app);
  log << "frame " << m_nFrame << "\n";
  for (const Drawn& d : m_Drawn) {
    std::string what = d.what;
    // Newlines become spaces because the log holds one item per line.
    std::replace(what.begin(), what.end(), '\n', ' ');
    log << (d.text ? "text " : "sprite ") << d.lo.x << ' ' << d.lo.y << ' ' << d.hi.x << ' ' << d.hi.y << ' ' << d.alpha
        << ' ' << what << "\n";
  }
}

void UiRenderer::Render(const DrawList& list, const UiCanvas& canvas) {
  // Cleared before the validity check, so without a program the last frame reads as empty and not
  // as an old one.
  m_nDrawCalls = 0;
  m_Drawn.clear();
  if (!m_Program.Valid()) return;
  glViewport(0, 0, canvas.pixelWidth, canvas.pixelHeight);
  // Commands overlap purely by their order in the list, so the depth test must be off.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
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
    // The clip is set anew for each command, before any helper runs. Old bounds may remain after
    // an unclipped one, but are ignored while m_bClip is false.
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
        // An empty bar stops here, so it is neither recorded as drawn nor counted as a missing
        // picture.
        if (c.fillMethod != FillMethod::e_NONE && c.fill <= 0.0f) break;
        if (std::string word = SpriteWord(c.name); !word.empty() && m_Atlas.Find(c.name) == nullptr) {
          // A word sprite without art is its word, as large as its box allows.
          DrawCommand text;
          text.kind = DrawCommand::Kind::e_TEXT;
          text.position = c.position;
          text.size = c.size;
          text.fontSize = c.size.y * 0.8f;
          text.alignX = Align::e_CENTRE;
          text.outline = true;
          text.runs = {TextRun{std::move(word), LookColour(c.colour, c.look)}};
          // The sprite's clip still applies, because it lives in the members and not in the
          // command passed on.
          DrawText(text, canvas);
          break;
        }
        DrawSprite(c, canvas);
        break;
      }
      case DrawCommand::Kind::e_TEXT:
        DrawText(c, canvas);
        break;
    }
  }
  // The last batch has no texture change after it to draw it. This must come before
  // m_Text.EndFrame(), as the batch may still use a text texture.
  Flush();
  m_bClip = false;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  m_Text.EndFrame();
  GlCheck("ui pass");
  if (!m_strDrawnLog.empty()) WriteDrawnLog();
  ++m_nFrame;
}

}  // namespace gw::render
