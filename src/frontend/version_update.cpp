/*
 * Asks the server for the update address on Start, stores the reply's text when Update sees it
 * arrive, and opens the store on a press of the button. Only ios uses the stored address; android
 * takes the store page from the build settings, and on other devices the button does nothing.
 */
#include "frontend/version_update.h"

#include "net/php.h"
#include "net/server_requests.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/ui_system.h"

namespace gw {

void VersionUpdate::Awake() { m_Root = reflect::ScopedRoot("VersionUpdate", this); }

void VersionUpdate::Start() {
  World& w = world();
  if (ui::FindWidget(w, "ib_Update") == nullptr) w.Instantiate("UI/Frontend/VersionUpdate");
  m_strDevice = CurrentBuildSettings().strDevice;
  SendCheckVersionUrl();
}

void VersionUpdate::Update() {
  PHP* php = PHP::Current();
  if (php == nullptr || !php->m_bRecvMsg) return;
  m_strUpdateURL = php->GetReqMsg();
  // Marks the reply as taken, so it is not copied again on the next frame.
  php->m_bRecvMsg = false;
}

void VersionUpdate::OnUpdateButton() {
  if (m_strDevice == "ios") {
    m_strOpenedURL = "itms-apps://" + m_strUpdateURL;
  } else if (m_strDevice == "android") {
    m_strOpenedURL = CurrentBuildSettings().strStorePage;
  } else {
    return;
  }
  // The device refuses anything that is not a plain web address; say so rather than
  // leave the button silently dead.
  if (!Device::OpenURL(m_strOpenedURL)) LogWarning("version update: could not open '{}'", m_strOpenedURL);
}

}  // namespace gw
