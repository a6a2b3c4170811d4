/*
 * Gathers sprite names into the caller's set from three sources: the sprite attributes of the
 * layout files, the pic attributes of two data tables, and lists fixed in the code. The set is
 * added to, not cleared, and duplicates merge. The first file that can't be read ends the work
 * with false, leaving the names found so far in the set.
 */
#include "render/ui/sprite_names.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>

namespace gw::render {
namespace {

namespace fs = std::filesystem;

// Goes depth first and visits the elements below node but not node itself, which lets a whole
// document be passed in.
void Walk(const pugi::xml_node& node, const std::function<void(const pugi::xml_node&)>& visit) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    visit(child);
    Walk(child, visit);
  }
}

bool ReadXml(const fs::path& path, pugi::xml_document& doc, std::string& error) {
  const pugi::xml_parse_result r = doc.load_file(path.c_str());
  if (!r) error = path.string() + ": " + r.description();
  return static_cast<bool>(r);
}

}  // namespace

bool ShippedSpriteNames(const std::string& assetsDir, std::set<std::string>& names, std::string& error) {
  const fs::path root(assetsDir);
  std::error_code ec;
  // The error_code forms keep the directory walk from throwing. A failure ends the loop and is
  // reported after it.
  for (fs::recursive_directory_iterator it(root / "ui", ec), end; !ec && it != end; it.increment(ec)) {
    // Only the direct parent folder is compared: ui/test/a.xml is skipped, while
    // ui/test/more/a.xml would be read.
    if (it->path().extension() != ".xml" || it->path().parent_path().filename() == "test") continue;
    pugi::xml_document doc;
    if (!ReadXml(it->path(), doc, error)) return false;
    Walk(doc, [&](const pugi::xml_node& n) {
      // A missing attribute gives null and is skipped like an empty one.
      if (const char* s = n.attribute("sprite").as_string(nullptr); s != nullptr && *s != '\0') names.insert(s);
    });
  }
  if (ec) {
    error = (root / "ui").string() + ": " + ec.message();
    return false;
  }
  // Pictures of the tables: a weapon shows as "Gun_" + its picture; an item by its own.
  pugi::xml_document weapons, items;
  if (!ReadXml(root / "data" / "weapon_data.xml", weapons, error)) return false;
  if (!ReadXml(root / "data" / "item_data.xml", items, error)) return false;
  for (const pugi::xml_node& w : weapons.child("weapon_data").children("weapon")) {
    names.insert(std::string("Gun_") + w.attribute("pic").as_string());
  }
  for (const pugi::xml_node& i : items.child("item_data").children("item")) names.insert(i.attribute("pic").as_string());
  // Families the code builds by number or picks by state.
  for (int d = 0; d <= 9; ++d) {
    names.insert("InGame_Timer_" + std::to_string(d));
    names.insert("text_combo_" + std::to_string(d));
  }
  for (int f = 0; f <= 3; ++f) names.insert("ui_face_0" + std::to_string(f));
  for (int s = 1; s <= 5; ++s) names.insert("stage0" + std::to_string(s) + "_preview");
  // Names picked in code can't be found by scanning the layouts, so a new one has to be added here
  // unless a layout or table mentions it.
  for (const char* n : {"ui_gold", "ui_cash", "ui_attendance_box", "ui_attendance_box_disable", "ui_reward_box",
                        "ui_reward_weapon", "result_text_clear", "result_text_dead", "house_ad_bg", "ui_hp_bar",
                        "btn_close", "Gun_Empty", "toggle_on", "toggle_off", "slider_knob", "bar_fill", "gauge_bg",
                        "joystick", "joystick_knob", "white"}) {
    names.insert(n);
  }
  // An item without a pic attribute has put an empty name into the set.
  names.erase("");
  return true;
}

}  // namespace gw::render
