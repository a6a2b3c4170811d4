#pragma once
// An offscreen colour + depth target of a fixed size: screenshots render here
// so their size does not depend on what the window manager gave the window.
namespace gw::render {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool Create(int width, int height);
  void Bind() const;      // draw and read here
  static void Unbind();   // back to the window
  // Copies the target onto the window's framebuffer, scaled to fit.
  void BlitToWindow(int windowWidth, int windowHeight) const;
  // Copies the colour onto another framebuffer (0: the window), scaled to its size:
  // smooth (each pixel blends the four nearest) or, cheaper, each from the nearest one.
  void BlitTo(unsigned int framebuffer, int width, int height, bool smooth = true) const;
  unsigned int Framebuffer() const { return m_nFbo; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }

 private:
  unsigned int m_nFbo = 0, m_nColour = 0, m_nDepth = 0;
  int m_nWidth = 0, m_nHeight = 0;
};

}  // namespace gw::render
