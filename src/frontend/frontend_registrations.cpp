// Reflection tables of the start-up screens, and their registration with the scene
// system: controllers, button handlers and the scene components they bring.
#include "frontend/frontend_registrations.h"

#include "frontend/backdrop_figure.h"
#include "frontend/company_logo.h"
#include "frontend/loading_scene.h"
#include "frontend/network_loading.h"
#include "frontend/title_scene.h"
#include "frontend/version_update.h"
#include "platform/reflect/type_info.h"
#include "platform/scene/controller_registry.h"
#include "platform/ui/ui_handlers.h"

namespace gw {

// The pointer argument only selects the overload by its type and is not read, so a null one will
// do. The table is a function-local static: it is built on the first call, and later calls return
// the same object. Each entry pairs a text name with a member pointer, so renaming a member does
// not change its text, and the two must be edited together to stay alike. The widget pointers and
// the clip are not listed.
const reflect::TypeInfo& ReflectType(const CompanyLogo*) {
  static const reflect::TypeInfo info = reflect::RecordBuilder<CompanyLogo>("CompanyLogo")
                                            .Field("m_nLogoState", &CompanyLogo::m_nLogoState)
                                            .Field("m_flogoCount", &CompanyLogo::m_flogoCount)
                                            .Field("m_flogo2Count", &CompanyLogo::m_flogo2Count)
                                            .Field("m_flogoChangeCount", &CompanyLogo::m_flogoChangeCount)
                                            .Field("m_fBGColorR", &CompanyLogo::m_fBGColorR)
                                            .Field("m_fBGColorG", &CompanyLogo::m_fBGColorG)
                                            .Field("m_fBGColorB", &CompanyLogo::m_fBGColorB)
                                            .Field("m_fFadeCount", &CompanyLogo::m_fFadeCount)
                                            .Field("m_bFadeOut", &CompanyLogo::m_bFadeOut)
                                            .Field("m_strNextScene", &CompanyLogo::m_strNextScene, true)
                                            .Build();
  return info;
}

// Covers the touch delay, the blink and the fade as well as what InitAccount leaves behind and the
// scene asked for. A member added to TitleScene does not appear by itself: it needs its own Field
// line before Build.
const reflect::TypeInfo& ReflectType(const TitleScene*) {
  static const reflect::TypeInfo info = reflect::RecordBuilder<TitleScene>("TitleScene")
                                            .Field("m_bTouch", &TitleScene::m_bTouch)
                                            .Field("m_fTouchTime", &TitleScene::m_fTouchTime)
                                            .Field("m_bBlink", &TitleScene::m_bBlink)
                                            .Field("m_fBlink", &TitleScene::m_fBlink)
                                            .Field("m_bFadeOut", &TitleScene::m_bFadeOut)
                                            .Field("m_fFadeCount", &TitleScene::m_fFadeCount)
                                            .Field("m_bSaveDamaged", &TitleScene::m_bSaveDamaged, true)
                                            .Field("m_bSaved", &TitleScene::m_bSaved, true)
                                            .Field("m_strDeviceId", &TitleScene::m_strDeviceId, true)
                                            .Field("m_strNextScene", &TitleScene::m_strNextScene, true)
                                            .Build();
  return info;
}

// The device and the update address are what OnUpdateButton works from on ios, and m_strOpenedURL
// is what it made of them. On android the button takes the store page from the build settings,
// which this table does not hold.
const reflect::TypeInfo& ReflectType(const VersionUpdate*) {
  static const reflect::TypeInfo info = reflect::RecordBuilder<VersionUpdate>("VersionUpdate")
                                            .Field("m_strDevice", &VersionUpdate::m_strDevice)
                                            .Field("m_strUpdateURL", &VersionUpdate::m_strUpdateURL)
                                            .Field("m_strOpenedURL", &VersionUpdate::m_strOpenedURL, true)
                                            .Build();
  return info;
}

// The loading value runs from 0 to 1 and m_strNextScene stays empty until it gets there, so the
// two together tell whether the screen has already asked for its scene.
const reflect::TypeInfo& ReflectType(const LoadingScene*) {
  static const reflect::TypeInfo info = reflect::RecordBuilder<LoadingScene>("LoadingScene")
                                            .Field("f_fLoading", &LoadingScene::f_fLoading)
                                            .Field("m_nTipID", &LoadingScene::m_nTipID, true)
                                            .Field("m_strNextScene", &LoadingScene::m_strNextScene, true)
                                            .Build();
  return info;
}

// The texts are the keys under which the controllers and button handlers are registered. They are
// independent of the C++ names, so renaming a class or a method leaves its key as it was.
void RegisterFrontend() {
  ControllerRegistry& controllers = ControllerRegistry::Instance();
  controllers.Register<CompanyLogo>("CompanyLogo");
  controllers.Register<TitleScene>("TitleScene");
  controllers.Register<VersionUpdate>("VersionUpdate");
  controllers.Register<LoadingScene>("LoadingScene");
  UiHandlers::Register<TitleScene>("OnStartButton", &TitleScene::OnStartButton);
  UiHandlers::Register<TitleScene>("OnPressMessageOK", &TitleScene::OnPressMessageOK);
  UiHandlers::Register<VersionUpdate>("OnUpdateButton", &VersionUpdate::OnUpdateButton);
  RegisterNetworkLoadingComponent();
  // The prefab's builder adds NetworkLoading by its C++ type and not through the component name
  // registered above, so neither of these two calls relies on the other having run first.
  RegisterNetworkLoadingPrefab();
  RegisterBackdropFigureComponent();
}

}  // namespace gw
