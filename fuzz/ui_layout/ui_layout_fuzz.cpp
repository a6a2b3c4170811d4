// Feeds arbitrary bytes to the UI layout reader. A layout either loads or comes back with
// a "file:line: ..." error; anything else (a crash, a hang, a runaway allocation) is a
// finding. What loads is walked through every typed reader the widgets use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/layout_document.h"

namespace {

void Walk(const gw::LayoutNode& node) {
  (void)gw::WidgetKindName(node.m_eKind);
  for (const auto& [key, value] : node.m_Attributes) {
    (void)node.Number(key, 0.0f);
    (void)node.Integer(key, 0);
    (void)node.Flag(key, false);
    (void)node.ColourValue(key, gw::Colour{});
    (void)node.Text(key);
  }
  for (const gw::LayoutNode& child : node.m_Children) Walk(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gw::LayoutParseResult result = gw::ParseLayoutText(text, "fuzz.xml");
  if (!result.ok()) {
    // Every refusal names the file and a line.
    if (result.m_strError.rfind("fuzz.xml:", 0) != 0 || !result.m_Layouts.empty()) std::abort();
    return 0;
  }
  for (const gw::LayoutDefinition& layout : result.m_Layouts) {
    if (layout.m_strKey.empty()) std::abort();
    Walk(layout.m_Root);
  }
  return 0;
}
