#pragma once

namespace gw {

class World;

// The house advert's full-screen panel: made while the house provider shows an advert
// (a title, the seconds left and a close button "ib_HouseAdClose"), removed after it.
void SyncHouseAdPanel(World& world);

}  // namespace gw
