#pragma once

// The list components of the lobby: ranking rows, the store's weapon catalogue, the
// inventory's weapon and item lists, and one attendance day button. Each lives on its
// own object of the lobby layout and builds its rows from a row layout.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace gw {

class Button;
class Label;
class Sprite;
class Widget;

// Every widget of type T below (and including) an object, in tree order.
template <class T>
std::vector<T*> CollectWidgets(GameObject& root);

// Destroys and detaches every child row of a list object now, so a count taken right
// after reads 0 and the old rows can no longer be found or pressed.
void RemoveChildRows(GameObject& list);

// Face sprite of a character index (header, ranking rows); "" outside 0 to 3.
const char* CharacterFaceSprite(int nIndex);

class RankUserAddList : public Behaviour {
 public:
  static constexpr int MAX_ROWS = 50;

  void SetRankUserList();
  void AddUserList(const std::string& strName, int nIndex, int nChar, int nLevel, int nScore, int nKills, int nTime);
  void SetRankOnPlayer(const std::string& strName, int nRank, int nChar, int nLevel, int nScore, int nKills,
                       int nTime);
  void RemoveAllList();
  int GetListCount() const;

  GameObjectRef m_objRankOnPlayer;
  std::array<GameObjectRef, MAX_ROWS> m_objRankList{};
  int32_t m_nItemCount = 0;
};

class StoreWeaponItemAddList : public Behaviour {
 public:
  void InitItemList();
  void AddItem(const std::string& strName, const std::string& strPic, int nPrice, bool bCash);
  int32_t m_nItemCount = 0;
};

class InventoryItemAddList : public Behaviour {
 public:
  void SetInventoryWeaponList(bool bPistol);
  void AddInventoryWeaponList(const std::string& strName, const std::string& strPic, int nLevel, int nDur,
                              int nCurDur, bool bEquiped, bool bNew, int nChar);
  void SetInventoryItemList();
  void AddInventoryItemList(const std::string& strName, const std::string& strPic, int nStack, int nMaxStack,
                            int nEquipedSlot, bool bNew, int nChar);
  void RemoveAllInventoryList();
  int GetInventoryCount() const;
  int32_t m_nItemCount = 0;

 private:
  void Arrange();
};

// One day of the attendance board: a button with two labels and three sprites (box,
// item icon, check mark).
class AttendanceButton : public Behaviour {
 public:
  void InitComponent();
  void Update() override;
  void SetItemName(const std::string& strName);
  void SetItemIcon(const std::string& strIcon);
  void SetAttendanceCheck(bool bCheck);
  void SetEnableButton(bool bEnable);
  bool IsChecked() const;

  Button* m_Button = nullptr;
  Button* m_Collider = nullptr;  // the touch area is the button itself in this UI kit
  std::array<Label*, 2> m_ItemLabel{};
  std::array<Sprite*, 3> m_ItemSprite{};
};

}  // namespace gw
