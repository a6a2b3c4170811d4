/*
 * Fills the lobby's lists by instantiating a row layout per entry under the list object, then
 * writing texts and pictures into the row's widgets. Those widgets are addressed by their position
 * in a depth-first walk of the row, so the order of labels, sprites and buttons in a layout must
 * match the indices used here. Ranking, inventory and item data come from the data manager.
 * Filling a list appends to what is there, so the ranking and inventory lists have a remove method
 * that empties them and resets their count. The attendance button binds its widgets by the same
 * walk.
 */
#include "lobby/lobby_lists.h"

#include "data/data_manager.h"
#include "platform/encoding/number_format.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

// An object's own components come before those of its children, and the children follow in their
// order. The fixed label, sprite and button indices in this code depend on that.
template <class T>
void Collect(GameObject& obj, std::vector<T*>& out) {
  for (T* t : obj.GetComponents<T>()) out.push_back(t);
  for (Transform* c : obj.transform().children()) Collect(c->gameObject(), out);
}

// An index past the end is skipped, so a row layout with fewer labels loses that text and nothing
// else.
void SetLabel(const std::vector<Label*>& labels, std::size_t index, const std::string& text) {
  if (index < labels.size()) labels[index]->SetText(text);
}

void SetSprite(const std::vector<Sprite*>& sprites, std::size_t index, const std::string& name) {
  if (index < sprites.size()) sprites[index]->SetSpriteName(name);
}

// The owner shown in a list entry: "equipped here", or the other character's name.
std::string OwnerText(DataManager& dm, int nChar) {
  if (nChar == dm.GetAccount().SelectedCharacterId()) return dm.GetText(1310);
  return dm.GetPlayerData().GetName(nChar) + " " + dm.GetText(1311);
}

}  // namespace

template <class T>
std::vector<T*> CollectWidgets(GameObject& root) {
  std::vector<T*> out;
  Collect(root, out);
  return out;
}
// The template body is visible only in this source file, so collecting another widget type
// elsewhere needs its own instantiation line here to link.
template std::vector<Label*> CollectWidgets<Label>(GameObject&);
template std::vector<Sprite*> CollectWidgets<Sprite>(GameObject&);
template std::vector<Button*> CollectWidgets<Button>(GameObject&);

void RemoveChildRows(GameObject& list) {
  // This is a copy of the child list, because detaching a row changes the parent's children during
  // the loop.
  std::vector<Transform*> rows = list.transform().children();
  for (Transform* row : rows) {
    GameObject& obj = row->gameObject();
    obj.SetActive(false);
    row->SetParent(nullptr, false);
    list.world().Destroy(obj);
  }
}

const char* CharacterFaceSprite(int nIndex) {
  // The picture numbers do not follow the character index: index 0 shows ui_face_02 and index 3
  // shows ui_face_00.
  static const char* const kFaces[] = {"ui_face_02", "ui_face_03", "ui_face_01", "ui_face_00"};
  return nIndex >= 0 && nIndex < 4 ? kFaces[nIndex] : "";
}

// --- Rankings ---

// A leaderboard row: level, name, score, kills, time and place, and the face in the
// sprite at nFaceSprite of the row.
static void FillRankRow(GameObject& row, size_t nFaceSprite, const std::string& strName, int nPlace, int nChar,
                        int nLevel, int nScore, int nKills, int nTime) {
  const auto labels = CollectWidgets<Label>(row);
  SetLabel(labels, 0, "Lv." + std::to_string(nLevel));
  SetLabel(labels, 1, strName);
  SetLabel(labels, 2, std::to_string(nScore));
  SetLabel(labels, 3, std::to_string(nKills));
  SetLabel(labels, 4, std::to_string(nTime));
  SetLabel(labels, 5, std::to_string(nPlace) + ".");
  SetSprite(CollectWidgets<Sprite>(row), nFaceSprite, CharacterFaceSprite(nChar));
}

// Entry 0 of the downloaded list goes to the separate player row with its own rank; entries 1 and
// up become list rows whose index is also their place. A rank type outside 0 to 2 fills nothing,
// and at most MAX_ROWS entries are read, so up to 49 list rows result.
void RankUserAddList::SetRankUserList() {
  DataManager& dm = DataOf(world());
  const int nType = static_cast<int>(dm.m_eRankType);
  if (nType < 0 || nType > 2) return;
  const int nLength = std::min(dm.m_RankLength[nType], MAX_ROWS);
  for (int i = 0; i < nLength; ++i) {
    const RankData& r = dm.m_RankList[nType][i];
    if (i == 0) {
      SetRankOnPlayer(r.strRankName, r.nRank, r.nRankChar, r.nRankLv, r.nRankScore, r.nRankKill, r.nRankTime);
    } else {
      AddUserList(r.strRankName, i, r.nRankChar, r.nRankLv, r.nRankScore, r.nRankKill, r.nRankTime);
    }
  }
}

void RankUserAddList::AddUserList(const std::string& strName, int nIndex, int nChar, int nLevel, int nScore,
                                  int nKills, int nTime) {
  // The limit keeps the write to m_objRankList inside the array. The count grows only after a row
  // was created, so it is always the next free slot.
  if (m_nItemCount >= MAX_ROWS) return;
  GameObjectRef row = world().Instantiate("UI/Lobby/RankOnPlayer", &transform());
  if (!row) return;
  // Rows are 60 units apart going down: index 1 sits at y = 0, index 2 at -60, index 3 at -120.
  row->transform().SetLocalPosition(Vector3(-60.0f, 60.0f - 60.0f * static_cast<float>(nIndex), 0.0f));
  row->transform().SetLocalScale(Vector3(1.0f));
  // The face is the second sprite in a list row, but the first one in the player row filled by
  // SetRankOnPlayer.
  FillRankRow(*row, 1, strName, nIndex, nChar, nLevel, nScore, nKills, nTime);
  m_objRankList[m_nItemCount] = row;
  ++m_nItemCount;
}

void RankUserAddList::SetRankOnPlayer(const std::string& strName, int nRank, int nChar, int nLevel, int nScore,
                                      int nKills, int nTime) {
  if (!m_objRankOnPlayer) return;
  FillRankRow(*m_objRankOnPlayer, 0, strName, nRank, nChar, nLevel, nScore, nKills, nTime);
}

// The references and the count are cleared along with the rows, so that AddUserList starts again
// at slot 0 and does not run into its limit after a few refreshes.
void RankUserAddList::RemoveAllList() {
  RemoveChildRows(gameObject());
  m_objRankList = {};
  m_nItemCount = 0;
}

// Counts the actual children of the list object, not m_nItemCount.
int RankUserAddList::GetListCount() const { return static_cast<int>(transform().childCount()); }

// --- Store catalogue ---

void StoreWeaponItemAddList::InitItemList() {
  // Nothing is cleared first, so a second call would append the whole catalogue again.
  const WeaponData& weapons = DataOf(world()).GetWeaponData();
  // Each entry shows its weapon's gold price from the table.
  for (const Weapons& w : weapons.Rows()) AddItem(w.strName, w.strPicture, w.nPrice, false);
  if (auto* grid = gameObject().GetComponent<Grid>()) grid->Reposition();
}

void StoreWeaponItemAddList::AddItem(const std::string& strName, const std::string& strPic, int nPrice, bool bCash) {
  GameObjectRef row = world().Instantiate("UI/Lobby/BuyWeaponItem", &transform());
  if (!row) return;
  // Entries run to the right in steps of 340: the first at x = -60, the second at 280. When the
  // object has a Grid, InitItemList asks it to lay the rows out afterwards.
  row->transform().SetLocalPosition(Vector3(340.0f * static_cast<float>(m_nItemCount) - 60.0f, 0.0f, 0.0f));
  row->transform().SetLocalScale(Vector3(1.0f));
  const auto labels = CollectWidgets<Label>(*row);
  SetLabel(labels, 0, strName);
  // Label 1 is skipped and keeps the text of the row layout.
  SetLabel(labels, 2, FormatInteger(nPrice, "N0"));
  const auto sprites = CollectWidgets<Sprite>(*row);
  SetSprite(sprites, 0, "Gun_" + strPic);
  SetSprite(sprites, 1, bCash ? "ui_cash" : "ui_gold");
  // Catalogue buttons carry the weapon's name so the press can find it again.
  for (Button* b : CollectWidgets<Button>(*row)) {
    b->gameObject().SetName("ib_" + strName);
    b->SetClickHandlerName("OnPressOpenWeaponItem");
  }
  ++m_nItemCount;
}

// --- Inventory lists ---

void InventoryItemAddList::Arrange() {
  // The inventory rows are given no position when they are created, so the Grid has to place them
  // once all are added. Both the Grid and the enclosing ScrollView are optional.
  if (auto* grid = gameObject().GetComponent<Grid>()) grid->Reposition();
  if (auto* scroll = gameObject().GetComponentInParent<ScrollView>()) scroll->ResetScroll();
}

// Shows either the pistols or all other weapon types, never both. Entries with an ID of 0 or less
// are passed over as empty. The maximum durability comes from the weapon table, the current one
// from the owned weapon.
void InventoryItemAddList::SetInventoryWeaponList(bool bPistol) {
  DataManager& dm = DataOf(world());
  const WeaponData& weapons = dm.GetWeaponData();
  for (const InventoryWeapons& w : dm.GetAccount().m_InventoryWeapons) {
    if (w.nID <= 0) continue;
    const bool bIsPistol = weapons.GetType(w.nID) == WEAPON_TYPE::e_PISTOL;
    if (bIsPistol != bPistol) continue;
    AddInventoryWeaponList(weapons.GetName(w.nID), weapons.GetPicture(w.nID), w.nLevel, weapons.GetDurability(w.nID),
                           w.nDurability, w.bEquiped, w.bNew, w.nChar);
  }
  Arrange();
}

void InventoryItemAddList::AddInventoryWeaponList(const std::string& strName, const std::string& strPic, int nLevel,
                                                  int nDur, int nCurDur, bool bEquiped, bool bNew, int nChar) {
  GameObjectRef row = world().Instantiate("UI/Lobby/SelectInvenWeapon", &transform());
  if (!row) return;
  row->transform().SetLocalScale(Vector3(1.0f));
  DataManager& dm = DataOf(world());
  const auto labels = CollectWidgets<Label>(*row);
  SetLabel(labels, 0, strName);
  // Being equipped takes priority over being new, so a new weapon already in use does not show
  // "New".
  SetLabel(labels, 1, bEquiped ? "Equiped" : (bNew ? "New" : ""));
  SetLabel(labels, 2, "Lv." + std::to_string(nLevel));
  SetLabel(labels, 3, std::to_string(nCurDur) + "/" + std::to_string(nDur));
  SetLabel(labels, 4, dm.GetText(1308));
  SetLabel(labels, 5, bEquiped ? OwnerText(dm, nChar) : dm.GetText(1309));
  SetSprite(CollectWidgets<Sprite>(*row), 0, "Gun_" + strPic);
  const auto buttons = CollectWidgets<Button>(*row);
  for (Button* b : buttons) b->gameObject().SetName("ib_" + strName);
  // A weapon equipped by another character has its second button disabled. One that is free, or
  // equipped by the selected character, keeps it enabled.
  const bool bOtherOwner = bEquiped && nChar != dm.GetAccount().SelectedCharacterId();
  if (buttons.size() > 1) buttons[1]->Enable(!bOtherOwner);
  ++m_nItemCount;
}

void InventoryItemAddList::SetInventoryItemList() {
  DataManager& dm = DataOf(world());
  const ItemData& items = dm.GetItemData();
  // The language only picks the name column; pictures and stack limits are the same for both.
  const bool bKorean = UsesKorean(dm.GetAccount().m_eLanguageOption);
  for (const InventoryItems& it : dm.GetAccount().m_InventoryItems) {
    if (it.nID <= 0) continue;
    AddInventoryItemList(bKorean ? items.GetNameKr(it.nID) : items.GetName(it.nID), items.GetPicture(it.nID),
                         it.nStack, items.GetStack(it.nID), it.nEquipedSlot, it.bNew, it.nChar);
  }
  Arrange();
}

void InventoryItemAddList::AddInventoryItemList(const std::string& strName, const std::string& strPic, int nStack,
                                                int nMaxStack, int nEquipedSlot, bool bNew, int nChar) {
  GameObjectRef row = world().Instantiate("UI/Lobby/SelectInvenItem", &transform());
  if (!row) return;
  row->transform().SetLocalScale(Vector3(1.0f));
  DataManager& dm = DataOf(world());
  // Equipment slots count from 1, and 0 means the item is not equipped.
  const bool bEquiped = nEquipedSlot > 0;
  const auto labels = CollectWidgets<Label>(*row);
  SetLabel(labels, 0, strName);
  std::string status = bNew ? "New" : "";
  // Replaces "New" when the item is equipped, giving the character's name followed by, for
  // example, " Slot 2".
  if (bEquiped) status = dm.GetPlayerData().GetName(nChar) + " Slot " + std::to_string(nEquipedSlot);
  SetLabel(labels, 1, status);
  SetLabel(labels, 2, "");
  // The stack is shown only for limits above 2: 5 of 10 reads "5/10", while an item with a limit
  // of 1 or 2 shows nothing.
  SetLabel(labels, 3, nMaxStack > 2 ? std::to_string(nStack) + "/" + std::to_string(nMaxStack) : "");
  SetLabel(labels, 4, dm.GetText(1307));
  SetLabel(labels, 5, bEquiped ? OwnerText(dm, nChar) : dm.GetText(1309));
  SetSprite(CollectWidgets<Sprite>(*row), 0, strPic);
  const auto buttons = CollectWidgets<Button>(*row);
  for (Button* b : buttons) b->gameObject().SetName("ib_" + strName);
  // Same rule as for weapons: the second button is disabled while another character has the item
  // equipped.
  const bool bOtherOwner = bEquiped && nChar != dm.GetAccount().SelectedCharacterId();
  if (buttons.size() > 1) buttons[1]->Enable(!bOtherOwner);
  ++m_nItemCount;
}

void InventoryItemAddList::RemoveAllInventoryList() {
  RemoveChildRows(gameObject());
  // The count must go back to 0 with the rows, as each added row raises it.
  m_nItemCount = 0;
}

int InventoryItemAddList::GetInventoryCount() const { return static_cast<int>(transform().childCount()); }

// --- Attendance day ---

void AttendanceButton::InitComponent() {
  // Binds by position in the tree: the first button, the first two labels and the first three
  // sprites. Places without a widget become nullptr, which the setters test for.
  const auto buttons = CollectWidgets<Button>(gameObject());
  m_Button = buttons.empty() ? nullptr : buttons[0];
  m_Collider = m_Button;
  const auto labels = CollectWidgets<Label>(gameObject());
  for (std::size_t i = 0; i < m_ItemLabel.size(); ++i) m_ItemLabel[i] = i < labels.size() ? labels[i] : nullptr;
  const auto sprites = CollectWidgets<Sprite>(gameObject());
  for (std::size_t i = 0; i < m_ItemSprite.size(); ++i) m_ItemSprite[i] = i < sprites.size() ? sprites[i] : nullptr;
}

// Tries the binding again on each update until the button, both labels and all three sprites are
// found. Setter calls made before their widget is bound have no effect and are not repeated later.
void AttendanceButton::Update() {
  bool bMissing = m_Button == nullptr;
  for (Label* l : m_ItemLabel) bMissing = bMissing || l == nullptr;
  for (Sprite* s : m_ItemSprite) bMissing = bMissing || s == nullptr;
  if (bMissing) InitComponent();
}

void AttendanceButton::SetItemName(const std::string& strName) {
  // Label 1 holds the item name; label 0 is not written here.
  if (m_ItemLabel[1] != nullptr) m_ItemLabel[1]->SetText(strName);
}

void AttendanceButton::SetItemIcon(const std::string& strIcon) {
  if (m_ItemSprite[1] != nullptr) m_ItemSprite[1]->SetSpriteName(strIcon);
}

void AttendanceButton::SetAttendanceCheck(bool bCheck) {
  if (m_ItemSprite[2] != nullptr) m_ItemSprite[2]->Show(bCheck);
}

// The check sprite itself holds the state, with no separate flag; an unbound sprite counts as not
// checked.
bool AttendanceButton::IsChecked() const {
  return m_ItemSprite[2] != nullptr && m_ItemSprite[2]->gameObject().activeSelf();
}

// The box picture and the button are handled separately, so either one still follows bEnable when
// the other is missing.
void AttendanceButton::SetEnableButton(bool bEnable) {
  if (m_ItemSprite[0] != nullptr) {
    m_ItemSprite[0]->SetSpriteName(bEnable ? "ui_attendance_box" : "ui_attendance_box_disable");
  }
  if (m_Button != nullptr) m_Button->Enable(bEnable);
}

}  // namespace gw
