// The picture the world is drawn into when it does not go straight to the frame
// (drawn smaller, or anti-aliased), and its copy onto the frame.
#include "render/scene/scene_renderer.h"

#include "render/gl/gl_check.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace gw::render {

// Readies an off-screen colour texture and depth buffer of the given size and returns whether
// Render may draw into them. The GL names are created once; a new size only gives them new
// storage. A failed completeness check is remembered, so the attempt is not repeated on every
// frame.
bool SceneRenderer::PreparePicture(int width, int height) {
  if (m_bPictureFailed) return false;  // tried and failed: straight to the frame
  if (m_nPictureFbo != 0 && width == m_nPictureWidth && height == m_nPictureHeight) return true;
  if (m_nPictureFbo == 0) {
    glGenFramebuffers(1, &m_nPictureFbo);
    glGenTextures(1, &m_nPictureColour);
    glGenRenderbuffers(1, &m_nPictureDepth);
  }
  glBindTexture(GL_TEXTURE_2D, m_nPictureColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and only level 0 exists here; without this the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, m_nPictureDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  GLint previous = 0;
  // The caller's framebuffer need not be 0, so its binding is put back after the check. Render
  // reads its target after this call and relies on that.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, m_nPictureFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_nPictureColour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_nPictureDepth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    spdlog::warn("picture framebuffer incomplete; the world is drawn straight to the frame");
    m_bPictureFailed = true;
    return false;
  }
  m_nPictureWidth = width;
  m_nPictureHeight = height;
  return GlCheck("SceneRenderer::PreparePicture");
}

void SceneRenderer::CopyPicture(int width, int height) {
  // The copy has to reach every pixel of the frame, whatever state the world pass left. These
  // settings are not restored afterwards.
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  if (!m_Picture.antiAlias) {
    // The cheap levels: a plain blit, the edges left as they are.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nPictureFbo);
    // Reads from the picture and writes to the draw framebuffer, which is still the caller's
    // target. Only colour is copied, as a linear filter is not allowed for depth.
    glBlitFramebuffer(0, 0, m_nPictureWidth, m_nPictureHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      m_Picture.smooth ? GL_LINEAR : GL_NEAREST);
    // GL_FRAMEBUFFER sets both the read and the draw binding, so the picture does not stay bound
    // for reading.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    GlCheck("picture copy");
    return;
  }
  m_Copy.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_nPictureColour);
  glUniform1i(m_uCopyPicture, 0);
  // A picture 960 wide on a frame 1920 wide gives 0.5: the pixel centre at 100.5 maps to 50.25, so
  // texel 50 is fetched.
  glUniform2f(m_uCopyScale, static_cast<float>(m_nPictureWidth) / static_cast<float>(width),
              static_cast<float>(m_nPictureHeight) / static_cast<float>(height));
  // The vertex stage builds its triangle from gl_VertexID, so the vertex array supplies no
  // positions.
  glBindVertexArray(m_nOverlayVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  GlCheck("picture copy");
}

void SceneRenderer::Render(const RenderScene& scene, int fbw, int fbh) {
  m_Stats = SceneStats{};
  if (!m_Lit.program.Valid() || fbw <= 0 || fbh <= 0) return;
  const float scale = std::clamp(m_Picture.scale, 0.1f, 1.0f);
  // For example, 1280x720 at scale 0.75 gives 960x540. The floor of 1 keeps a tiny frame from
  // rounding to an empty picture.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbw) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbh) * scale)));
  // PreparePicture runs only when a picture is wanted; if it fails, the world goes to the frame at
  // full size.
  const bool viaPicture = (m_Picture.antiAlias || sw < fbw || sh < fbh) && PreparePicture(sw, sh);
  if (!viaPicture) {
    DrawWorld(scene, fbw, fbh);
    return;
  }
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, m_nPictureFbo);
  DrawWorld(scene, sw, sh);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  CopyPicture(fbw, fbh);
}

}  // namespace gw::render
