#pragma once
// A figure on screen that counts to its new value when it changes (gold, cash,
// stamina), so a reward or a cost is seen adding up where it lands. Only what is
// drawn counts: the label keeps the rules' text, and the count ends on it exactly.
#include <cstdint>
#include <string>

namespace gw::render {

class CountUp {
 public:
  // Frames a count lasts: about a third of a second at 60 frames per second.
  static constexpr int kFrames = 20;

  // The text to draw this frame for a label whose text is now `text`. The first
  // number in it (digits, with or without thousands commas) counts from what was
  // drawn before to its new value, eased out; the words around it are the new text's.
  std::string Frame(const std::string& text);
  // True while a count is under way (the label also grows a little then).
  bool Counting() const { return m_nFrame < kFrames; }
  // How far the count is, 0 to 1.
  float Progress() const { return static_cast<float>(m_nFrame) / kFrames; }

 private:
  bool m_bSeen = false;
  std::string m_strText;  // the label's text last frame
  std::int64_t m_nFrom = 0, m_nTo = 0, m_nShown = 0;
  bool m_bCommas = false;
  int m_nFrame = kFrames;
};

}  // namespace gw::render
