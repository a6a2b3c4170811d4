/*
 * Builds a framebuffer with colour and depth renderbuffers, draws into it and copies its colour
 * elsewhere. Create has to come before Bind or a blit, since until then the framebuffer id is 0,
 * which GL takes as the window. The object owns its three GL names and deletes them when
 * destroyed.
 */
#include "render/gl/render_target.h"

#include "render/gl/gl_check.h"

#include <epoxy/gl.h>

namespace gw::render {

RenderTarget::~RenderTarget() {
  // Ids still at 0 make no GL call, so a target that was never created can go away without a GL
  // context.
  if (m_nFbo != 0) glDeleteFramebuffers(1, &m_nFbo);
  if (m_nColour != 0) glDeleteRenderbuffers(1, &m_nColour);
  if (m_nDepth != 0) glDeleteRenderbuffers(1, &m_nDepth);
}

bool RenderTarget::Create(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  m_nWidth = width;
  m_nHeight = height;
  glGenFramebuffers(1, &m_nFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_nFbo);
  glGenRenderbuffers(1, &m_nColour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_nColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColour);
  glGenRenderbuffers(1, &m_nDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_nDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_nDepth);
  // Must be asked before the unbind below, because the answer is about the framebuffer bound now.
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok && GlCheck("RenderTarget::Create");
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, m_nFbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const { BlitTo(0, windowWidth, windowHeight); }

void RenderTarget::BlitTo(unsigned int framebuffer, int width, int height, bool smooth) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // Only colour is copied; GL rejects GL_LINEAR when depth is part of the blit.
  glBlitFramebuffer(0, 0, m_nWidth, m_nHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    smooth ? GL_LINEAR : GL_NEAREST);
  // Read and draw were bound apart above; this leaves both on the destination.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace gw::render
