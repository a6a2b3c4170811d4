#include "render/ui/ui_kit_adapter.h"

#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"
#include "render/ui/count_up.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

namespace gw::render {
namespace {

FillMethod FillMethodOf(FillDirection direction) {
  switch (direction) {
    case FillDirection::Horizontal: return FillMethod::e_HORIZONTAL;
    case FillDirection::Vertical: return FillMethod::e_VERTICAL;
    case FillDirection::Radial: return FillMethod::e_RADIAL;
  }
  return FillMethod::e_HORIZONTAL;
}

Align AlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return Align::e_START;
    case TextAlign::Right: return Align::e_END;
    case TextAlign::Center: break;
  }
  return Align::e_CENTRE;
}

std::vector<gw::render::TextRun> Runs(const UiDrawItem& item) {
  std::vector<gw::render::TextRun> out;
  for (const gw::TextRun& r : item.m_Runs) {
    out.push_back({r.m_strText, glm::vec4(r.m_Colour.r, r.m_Colour.g, r.m_Colour.b, r.m_Colour.a)});
  }
  return out;
}

}  // namespace

glm::vec2 UiToCanvas(const UiCanvas& canvas, float x, float y) {
  const glm::vec2 size = canvas.Size();
  return {size.x * 0.5f + x, size.y * 0.5f - y};
}

glm::vec2 CanvasToUi(const UiCanvas& canvas, const glm::vec2& p) {
  const glm::vec2 size = canvas.Size();
  return {p.x - size.x * 0.5f, size.y * 0.5f - p.y};
}

glm::vec4 AnchoredViewport(const glm::vec4& viewport, const UiAnchor& anchor, glm::vec2 room, glm::vec2 ref) {
  const glm::vec2 size = ref + 2.0f * room;
  const glm::vec2 at = glm::vec2(viewport.x, viewport.y) * ref +
                       room * glm::vec2(1.0f + static_cast<float>(anchor.x), 1.0f + static_cast<float>(anchor.y));
  const glm::vec2 extent = glm::vec2(viewport.z, viewport.w) * ref;
  return {at.x / size.x, at.y / size.y, extent.x / size.x, extent.y / size.y};
}

void AppendUiItems(const std::vector<UiDrawItem>& items, const UiCanvas& canvas, DrawList& out) {
  for (const UiDrawItem& item : items) {
    glm::vec2 pos = UiToCanvas(canvas, item.m_Rect.x - item.m_Rect.w * 0.5f, item.m_Rect.y + item.m_Rect.h * 0.5f);
    glm::vec2 size(item.m_Rect.w, item.m_Rect.h);
    const glm::vec4 colour(item.m_Colour.r, item.m_Colour.g, item.m_Colour.b, item.m_Colour.a);
    const Look look = !item.m_bEnabled ? Look::e_DISABLED : (item.m_bPressed ? Look::e_PRESSED : Look::e_NORMAL);
    float font = item.m_fFontSize > 0.0f ? item.m_fFontSize : 24.0f;
    if (look == Look::e_PRESSED) {
      // A held control gives a little under the finger.
      const glm::vec2 centre = pos + size * 0.5f;
      size *= 0.94f;
      pos = centre - size * 0.5f;
      font *= 0.94f;
    }
    const Align align = AlignOf(item.m_eAlign);
    const size_t first = out.Size();
    switch (item.m_eKind) {
      case WidgetKind::Panel:
        // A panel is a container; it shows something only when it names a sprite.
        if (item.m_strSprite.empty()) break;
        if (item.m_bCover) {
          // A backdrop painted for the reference screen keeps its shape on any other:
          // scaled to cover it, what passes the long sides is off the screen.
          const glm::vec2 ref(canvas.referenceWidth, canvas.referenceHeight);
          const glm::vec2 centre = pos + size * 0.5f;
          const glm::vec2 cover = ref * std::max(size.x / ref.x, size.y / ref.y);
          out.AddSprite(item.m_strSprite, centre - cover * 0.5f, cover, colour);
        } else {
          out.AddSprite(item.m_strSprite, pos, size, colour);
        }
        break;
      case WidgetKind::Sprite:
        if (!item.m_strSprite.empty()) {
          out.AddSprite(item.m_strSprite, pos, size, colour, item.m_fFill,
                        item.m_fFill < 1.0f ? FillMethodOf(item.m_eFillDirection) : FillMethod::e_NONE);
        }
        break;
      case WidgetKind::Label:
        out.AddTextRuns(Runs(item), pos, size, font, align);
        break;
      case WidgetKind::Button:
        // A button without a picture of its own is only its touch area (and its text).
        if (!item.m_strSprite.empty()) {
          out.AddSprite(item.m_strSprite, pos, size, colour, 1.0f, FillMethod::e_NONE, look);
        }
        if (!item.m_Runs.empty()) out.AddTextRuns(Runs(item), pos, size, font, Align::e_CENTRE);
        break;
      case WidgetKind::Toggle:
        out.AddSprite(item.m_bChecked ? "toggle_on" : "toggle_off", pos, {size.y, size.y}, colour, 1.0f,
                      FillMethod::e_NONE, look);
        if (!item.m_Runs.empty()) {
          out.AddTextRuns(Runs(item), pos + glm::vec2(size.y + 8.0f, 0.0f), {size.x - size.y - 8.0f, size.y}, font);
        }
        break;
      case WidgetKind::Slider:
        if (!item.m_strSprite.empty()) {
          // A slider with a picture is a gauge (health, endurance): its track and its fill.
          out.AddSprite("gauge_bg", pos, size, glm::vec4(1.0f, 1.0f, 1.0f, colour.a));
          out.AddSprite(item.m_strSprite, pos + glm::vec2(2.0f), size - glm::vec2(4.0f), colour, item.m_fFill,
                        FillMethod::e_HORIZONTAL);
        } else {
          out.AddSlider(item.m_fFill, pos, size, colour);
        }
        break;
      case WidgetKind::ProgressBar:
        out.AddProgress(item.m_fFill, pos, size, colour);
        break;
      case WidgetKind::InputField:
        if (!item.m_strSprite.empty()) {
          out.AddSprite(item.m_strSprite, pos, size, colour);
          if (item.m_bFocus) out.AddSprite("ui_day_outline", pos, size, colour);
        } else {
          out.AddPanel(pos, size, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f * colour.a),
                       item.m_bFocus ? glm::vec4(1.0f, 0.85f, 0.3f, colour.a) : glm::vec4(1.0f, 1.0f, 1.0f, 0.3f * colour.a));
        }
        out.AddTextRuns(Runs(item), pos + glm::vec2(12.0f, 0.0f), size - glm::vec2(24.0f, 0.0f), font);
        break;
      case WidgetKind::ScrollView:
        if (item.m_fScrollMax > 1.0f) {
          // A list longer than its view shows a bar at its right edge: the thumb's length
          // is the share shown, its place how far the list is scrolled.
          const float shown = size.y / (size.y + item.m_fScrollMax);
          const float thumb = std::max(24.0f, size.y * shown);
          const float at = std::clamp(item.m_fScrollOffset / item.m_fScrollMax, 0.0f, 1.0f) * (size.y - thumb);
          const glm::vec2 track(pos.x + size.x - 8.0f, pos.y);
          out.AddSprite("gauge_bg", track, {6.0f, size.y}, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f * colour.a));
          out.AddSprite("bar_fill", track + glm::vec2(1.0f, at), {4.0f, thumb}, glm::vec4(0.91f, 0.64f, 0.24f, colour.a));
        }
        break;
      case WidgetKind::Grid:
        break;  // layout only
    }
    if (item.m_fRotation != 0.0f) {
      for (size_t i = first; i < out.Size(); ++i) out.Rotate(i, item.m_fRotation);
    }
    if (item.m_Clip) {
      const UiRect& c = *item.m_Clip;
      out.ClipFrom(first, UiToCanvas(canvas, c.x - c.w * 0.5f, c.y + c.h * 0.5f), {c.w, c.h});
    }
  }
}

namespace {

// Frames a popup takes to open: it grows from a little smaller and fades in.
constexpr int kOpenFrames = 8;

// Popups (panels on the popup picture) seen on the previous frames, by name, with the
// frames they have been shown; what lies on a popup opens with it.
void OpenPopups(std::vector<UiDrawItem>& items) {
  static std::map<std::string, int> shown;
  std::map<std::string, int> now;
  struct Opening {
    UiRect rect;
    int depth;
    size_t index;
    float t;
  };
  std::vector<Opening> opening;
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& it = items[i];
    if (it.m_eKind != WidgetKind::Panel || it.m_strSprite != "popup_bg") continue;
    auto old = shown.find(it.m_strName);
    const int age = old == shown.end() ? 0 : old->second + 1;
    now[it.m_strName] = age;
    if (age < kOpenFrames) opening.push_back({it.m_Rect, it.m_nDepth, i, static_cast<float>(age + 1) / kOpenFrames});
  }
  shown = std::move(now);
  for (const Opening& o : opening) {
    const float ease = 1.0f - (1.0f - o.t) * (1.0f - o.t);
    const float scale = 0.9f + 0.1f * ease;
    for (size_t i = o.index; i < items.size(); ++i) {
      UiDrawItem& it = items[i];
      if (it.m_nDepth < o.depth) continue;
      if (i != o.index && !(std::fabs(it.m_Rect.x - o.rect.x) <= o.rect.w * 0.5f && std::fabs(it.m_Rect.y - o.rect.y) <= o.rect.h * 0.5f)) continue;
      it.m_Rect.x = o.rect.x + (it.m_Rect.x - o.rect.x) * scale;
      it.m_Rect.y = o.rect.y + (it.m_Rect.y - o.rect.y) * scale;
      it.m_Rect.w *= scale;
      it.m_Rect.h *= scale;
      it.m_fFontSize *= scale;
      it.m_Colour.a *= ease;
      for (gw::TextRun& r : it.m_Runs) r.m_Colour.a *= ease;
    }
  }
}

// The money and stamina figures count to a new value and swell a little meanwhile, so a
// reward or a cost is seen where it lands. The result popup's figures are counted by
// the game itself; they only swell as they change.
void CountFigures(std::vector<UiDrawItem>& items) {
  constexpr int kPulseFrames = 14;
  static const char* const kCounted[] = {"lb_Gold", "lb_Cash", "lb_Stamina"};
  static const char* const kPulsed[] = {"lb_ResultGoldReward", "lb_ResultExpReward"};
  struct Seen {
    std::string text;
    int pulse = kPulseFrames;
  };
  static std::map<std::string, CountUp> counts;
  static std::map<std::string, Seen> pulses;
  const auto grow = [](UiDrawItem& it, float t) {
    it.m_fFontSize = (it.m_fFontSize > 0.0f ? it.m_fFontSize : 24.0f) * (1.0f + 0.25f * std::sin(t * 3.1415927f));
  };
  for (UiDrawItem& it : items) {
    if (it.m_eKind != WidgetKind::Label || it.m_Runs.empty()) continue;
    const auto named = [&](const auto& names) {
      return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return it.m_strName == n; });
    };
    std::string text;
    for (const gw::TextRun& r : it.m_Runs) text += r.m_strText;
    if (named(kCounted)) {
      CountUp& count = counts[it.m_strName];
      const std::string shown = count.Frame(text);
      if (count.Counting()) {
        // One run in the first run's colour: the counted figure replaces the text.
        it.m_Runs.resize(1);
        it.m_Runs[0].m_strText = shown;
        grow(it, count.Progress());
      }
    } else if (named(kPulsed)) {
      auto [entry, added] = pulses.try_emplace(it.m_strName, Seen{text, kPulseFrames});
      if (!added && entry->second.text != text) {
        entry->second.text = text;
        entry->second.pulse = 0;
      }
      if (entry->second.pulse < kPulseFrames) grow(it, static_cast<float>(entry->second.pulse++) / kPulseFrames);
    }
  }
}

}  // namespace

void AppendWorldUi(World& world, const UiCanvas& canvas, DrawList& out) {
  // The canvas's room beyond the reference moves the edge-anchored widgets to the
  // edges; presses read the same room, so they land on what is drawn.
  const glm::vec2 room = (canvas.Size() - glm::vec2(canvas.referenceWidth, canvas.referenceHeight)) * 0.5f;
  ui::SetSpareRoom(world, room.x, room.y);
  std::vector<UiDrawItem> items = BuildUiDrawList(world);
  OpenPopups(items);
  CountFigures(items);
  AppendUiItems(items, canvas, out);
}

}  // namespace gw::render
