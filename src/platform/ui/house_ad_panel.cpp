/*
 * Keeps a full-screen advert panel in step with the world's house advert provider. Each call
 * compares whether an advert is showing with whether the panel exists, then builds, updates or
 * destroys the panel, so it has to be called repeatedly while the game runs. The close button does
 * not touch the panel: it closes the provider, and a later call that finds nothing showing removes
 * the panel.
 */
#include "platform/ui/house_ad_panel.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

constexpr const char* kPanelName = "HouseAdvert";
constexpr int kOnTop = 100000;

}  // namespace

void SyncHouseAdPanel(World& world) {
  Advertising* ads = world.services().Find<Advertising>();
  // Null when there is no advert service or another kind of provider is in use; both count as not
  // showing.
  auto* house = ads != nullptr ? dynamic_cast<HouseAdProvider*>(&ads->Provider()) : nullptr;
  const bool showing = house != nullptr && house->IsShowing();
  // Only this function makes the panel, so remembering it spares a scan of every object
  // each frame; the scan stays for a panel another world made.
  static GameObjectRef s_Panel;
  GameObjectRef panel;
  if (s_Panel && &s_Panel->world() == &world && !s_Panel->isDestroying()) {
    panel = s_Panel;
  } else if (showing || s_Panel) {
    for (const GameObjectRef& ref : world.AllObjects()) {
      if (ref && ref->name() == kPanelName && ref->GetComponent<Panel>() != nullptr && !ref->isDestroying()) panel = ref;
    }
  }
  if (!showing) {
    if (panel) world.Destroy(panel);
    // The reference is dropped along with the panel, so the next advert builds a new one.
    if (panel == s_Panel) s_Panel.reset();
    return;
  }
  if (!panel) {
    panel = world.CreateGameObject(kPanelName);
    s_Panel = panel;
    auto* back = panel->AddComponent<Panel>();
    back->SetSize(static_cast<float>(world.screen().width), static_cast<float>(world.screen().height));
    back->SetSpriteName("house_ad_bg");
    back->SetColour(Colour{0.05f, 0.05f, 0.08f, 0.95f});
    back->SetDepth(kOnTop);
    back->SetAnchor(UiAnchor{0, 0, true});  // covers a wider or taller screen's spare room too
    GameObjectRef title = world.CreateGameObject("lb_HouseAdTitle", &panel->transform());
    auto* titleLabel = title->AddComponent<Label>();
    titleLabel->SetText("[ffcc33]GRAVEWICK[-]");
    titleLabel->SetFontSize(48);
    titleLabel->SetSize(600, 80);
    titleLabel->SetLocalPosition(0, 80);
    titleLabel->SetDepth(1);
    GameObjectRef timer = world.CreateGameObject("lb_HouseAdTime", &panel->transform());
    auto* timerLabel = timer->AddComponent<Label>();
    timerLabel->SetSize(600, 50);
    timerLabel->SetDepth(1);
    GameObjectRef close = world.CreateGameObject("ib_HouseAdClose", &panel->transform());
    auto* closeButton = close->AddComponent<Button>();
    closeButton->SetText("Close");
    closeButton->SetSize(160, 60);
    closeButton->SetLocalPosition(0, -120);
    closeButton->SetDepth(1);
    closeButton->SetSpriteName("btn_close");
    closeButton->SetOnClick([ads](GameObject&) { ads->Provider().Close(); });
  }
  if (Transform* t = panel->transform().Find("lb_HouseAdTime")) {
    if (auto* label = t->gameObject().GetComponent<Label>()) {
      // Rounded up, so 4.2 seconds left reads "5" and "0" appears only when no time is left.
      label->SetText(std::to_string(static_cast<int>(std::ceil(house->SecondsLeft()))));
    }
  }
}

}  // namespace gw
