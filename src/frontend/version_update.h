#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/access.h"

namespace gw {

// Shown when the server says this client is outdated: asks the server where to update
// and sends the player to the store. There is no way back into the game from here.
class VersionUpdate : public Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  void OnUpdateButton();

  std::string m_strDevice;
  std::string m_strUpdateURL;
  // The address the update button last tried to open ("" until pressed).
  std::string m_strOpenedURL;

 private:
  reflect::ScopedRoot m_Root;
};

const reflect::TypeInfo& ReflectType(const VersionUpdate*);

}  // namespace gw
