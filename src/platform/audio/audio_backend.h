#pragma once

namespace gw {

// Where sounds go: headless (state only) or OpenAL on the desktop.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Advances playback by unscaled seconds (sounds keep playing while a game is paused).
  virtual void Update(float unscaledDt) = 0;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  void Update(float) override {}
};

}  // namespace gw
