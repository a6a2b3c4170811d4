// GameEnding's fields by name for the driver ("GameEnding.m_fAccelator"), and its
// registration with the scene system.

#include "game/game_ending.h"

#include "platform/audio/audio_source.h"
#include "platform/reflect/type_info.h"
#include "platform/scene/controller_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

// A vector is reported as a plain three-element array in the order x, y, z.
reflect::Json VectorJson(const Vector3& v) { return reflect::Json::array({v.x, v.y, v.z}); }

}  // namespace

// Nothing here runs by itself: RegisterGame calls this, and only then are the controller and its
// button handler known by name.
void RegisterGameEnding() {
  ControllerRegistry::Instance().Register<GameEnding>("GameEnding");
  // The string is the handler's registered name and does not follow the method, so renaming the
  // method alone leaves it unchanged.
  UiHandlers::Register<GameEnding>("OnPressResultPopup", &GameEnding::OnPressResultPopup);
}

// The pointer parameter is unnamed and never read; its type alone selects this overload, so a null
// pointer serves as well as a real object.
const reflect::TypeInfo& ReflectType(const GameEnding*) {
  using G = GameEnding;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The getters capture nothing and receive the object on each read, which lets one record
  // serve every instance.
  static const reflect::TypeInfo info =
      reflect::RecordBuilder<G>("GameEnding")
          .Property("m_vecCameraFixedPos", [](const G& g) { return VectorJson(g.m_vecCameraFixedPos); })
          .Field("m_fFadeCount", &G::m_fFadeCount)
          .Field("m_fAccelator", &G::m_fAccelator)
          .Field("m_bPlaneFlySound", &G::m_bPlaneFlySound)
          .Field("m_bEnableCredit", &G::m_bEnableCredit)
          .Field("m_fCreditCount", &G::m_fCreditCount)
          .Field("m_fEscapeVolume", &G::m_fEscapeVolume)
          .Field("m_bFadeShown", &G::m_bFadeShown, true)
          .Property("planePosition", [](const G& g) { return VectorJson(g.PlanePosition()); })
          .Property("creditY", [](const G& g) { return reflect::Json(g.CreditY()); })
          .Property("creditActive",
                    [](const G& g) { return reflect::Json(g.m_objCredit && g.m_objCredit->activeSelf()); })
          .Property("bgmLoaded", [](const G& g) { return reflect::Json(g.m_acBGM != nullptr); })
          .Property("planeFlyLoaded", [](const G& g) { return reflect::Json(g.m_acPlaneFly != nullptr); })
          .Property("planeSoundPlaying",
                    [](const G& g) {
                      // Without an aeroplane source the answer is a plain false, the same as for a
                      // silent one.
                      const AudioSource* s = g.PlaneSource();
                      return reflect::Json(s != nullptr && s->isPlaying());
                    })
          .Property("ownSoundPlaying",
                    [](const G& g) {
                      const AudioSource* s = g.OwnSource();
                      return reflect::Json(s != nullptr && s->isPlaying());
                    })
          .Property("ownSoundVolume",
                    [](const G& g) {
                      const AudioSource* s = g.OwnSource();
                      // A missing source gives null rather than 0, so it can be told apart from a
                      // source turned down to silence.
                      return s != nullptr ? reflect::Json(s->volume()) : reflect::Json(nullptr);
                    })
          .Build();
  return info;
}

}  // namespace gw
