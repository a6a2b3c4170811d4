#pragma once

namespace gw {

// Version of this build ("1.0.0"), also sent to the server at login.
const char* BuildVersion();

// The shipped assets: PREFIX/share/gravewick beside an installed program's
// PREFIX/bin, else the assets folder of the source tree this build was made from.
// The fallback when neither --assets nor GW_ASSETS names one.
const char* ShippedAssetsDir();

}  // namespace gw
