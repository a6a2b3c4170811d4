#pragma once

// Items in a game: the equipped items taken in (and used up) at set-up, the three slot
// buttons, healing, the grenade throw and picked-up items.

#include <array>
#include <cstdint>

#include "game/game_part.h"
#include "platform/ui/widgets.h"

namespace gw {

class GameObject;
class PlayerControl;

class GameItems : public GamePart {
 public:
  using GamePart::GamePart;

  void Bind();
  void SetEquipItem();
  void OnPressItemSlot(GameObject& button);
  void OnGrenadeThrow();
  bool SetEquipDropItem(int nItemID);
  // Action step 4 of a throw; false when no throw is under way (the step ends).
  bool UpdateGrenadeThrow(PlayerControl* player, bool bMove);
  void UpdateGrenadeTimer(PlayerControl* player, bool bMove);

  std::array<Button*, 3> m_ibItemSlot{};
  std::array<Sprite*, 3> m_sprItemSlotIcon{};
  std::array<int32_t, 3> m_nItemSlot{};
  std::array<bool, 3> m_bItemTypeConsume{};
  bool m_bGrenade = false;
  float m_fGrenadeTime = 0.0f;

 private:
  void ClearItemSlot(int nSlot);
  void FillItemSlot(int nSlot, int nItemID, bool bUsable);
};

}  // namespace gw
