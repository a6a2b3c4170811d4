#include "platform/build_info.h"

namespace gw {

const char* BuildVersion() { return GW_VERSION; }

const char* ShippedAssetsDir() { return GW_ASSETS_DIR; }

}  // namespace gw
