// Each part's widgets by layout name, the message box's too.

#include "lobby/lobby_parts.h"

#include "frontend/network_loading.h"
#include "lobby/lobby_bind.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_message_box.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

using ui::One;
using ui::Row;

// Finds the box's five widgets by layout name. Two of the names matter beyond this table:
// LobbyScene::OnPressMessageBoxButton compares the pressed object's name with "ib_Yes" and
// "ib_No", so renaming either one in the layout means changing both places.
void LobbyMessageBox::Bind(World& world) {
  using M = LobbyMessageBox;
  // The table is static because it holds only member pointers and names, no box and no widget. One
  // copy serves whichever object is being bound, and that object comes in as *this below.
  static const ui::WidgetField<M> kWidgets[] = {
      One<&M::m_objMessageBox>("MessageBox"), One<&M::m_lbMessage>("lb_Message"),
      One<&M::m_ibMessageYes>("ib_Yes"),      One<&M::m_ibMessageNo>("ib_No"),
      One<&M::m_ibMessageOK>("ib_OK"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
}

// One ties a single field to a single name, while Row ties an array field to a name with a
// placeholder: "ib_Stage{}" stands for the five buttons of m_ibStage. A sixth stage or day would
// need longer arrays in the header as well as new layout objects.
void LobbyWorldMap::Bind(World& world) {
  using P = LobbyWorldMap;
  // The strings, not the field names, have to match the layout, and they differ in places:
  // m_ibInfinite is "ib_InfiniteMode" and m_ibRanking is "ib_Rank".
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_sprMapPointer>("spr_MapPointer"),
      Row<&P::m_ibStage>("ib_Stage{}"),
      Row<&P::m_lbStageName>("lb_StageName{}"),
      Row<&P::m_ibDay>("ib_Day{}"),
      Row<&P::m_lbDay>("lb_Day{}"),
      Row<&P::m_lbDayClear>("lb_DayClear{}"),
      Row<&P::m_sprDayOutline>("spr_DayOutline{}"),
      One<&P::m_objMapPreviewPopup>("obj_MapPreviewPopup"),
      One<&P::m_sprPreviewMap>("spr_PreviewMap"),
      One<&P::m_lbGameMapName>("lb_GameMapName"),
      One<&P::m_lbGameInfo>("lb_GameInfo"),
      One<&P::m_lbGameMode>("lb_GameMode"),
      One<&P::m_lbGameStart>("lb_GameStart"),
      One<&P::m_tgItemDrop>("tg_ItemDrop"),
      One<&P::m_lbItemDrop>("lb_ItemDrop"),
      One<&P::m_tgItemDropInfinity>("tg_ItemDropInfinity"),
      One<&P::m_lbItemDropInfinity>("lb_ItemDropInfinity"),
      One<&P::m_objStoryMode>("obj_StoryMode"),
      One<&P::m_objInfinite>("obj_Infinite"),
      One<&P::m_objInfinityMode>("obj_InfinityMode"),
      One<&P::m_obRankingMode>("ob_RankingMode"),
      One<&P::m_sprWorldmapBG>("spr_WorldmapBG"),
      One<&P::m_ibStoryMode>("ib_StoryMode"),
      One<&P::m_ibInfinite>("ib_InfiniteMode"),
      One<&P::m_ibRanking>("ib_Rank"),
      One<&P::m_lbStoryMode>("lb_StoryMode"),
      One<&P::m_lbInfinityMode>("lb_InfinityMode"),
      One<&P::m_lbInfinityStart>("lb_InfinityStart"),
      One<&P::m_lbRanking>("lb_Ranking"),
  };
  // LobbyScene::SetLobbyStatus shows and hides these panels through the fields, so binding has to
  // come before the first tab is set.
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
}

// Binds the widgets from the table, then builds the weapon shop's list, which is a component made
// here and so has no entry in the table.
void LobbyStore::Bind(World& world) {
  using P = LobbyStore;
  // The tab buttons go by "ib_storeRandomBox" and "ib_storeGold" in the layout, with a small s and
  // without the Tab of their fields.
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_objStoreTabRandomBox>("obj_StoreTabRandomBox"),
      One<&P::m_objStoreTabBuyGold>("obj_StoreTabBuyGold"),
      One<&P::m_ibRandomBoxTab>("ib_storeRandomBox"),
      One<&P::m_ibBuyGoldTab>("ib_storeGold"),
      One<&P::m_objBuyRandomItem>("obj_BuyRandomItem"),
      One<&P::m_sprBuyItemEffect>("spr_BuyItemEffect"),
      One<&P::m_sprBuyItemPic>("spr_BuyItemPic"),
      One<&P::m_lbBuyItemName>("lb_BuyItemName"),
      One<&P::m_lbBuyItemComment>("lb_BuyItemComment"),
      One<&P::m_lbBuyItemClose>("lb_BuyItemClose"),
      One<&P::m_objStoreWeaponList>("obj_StoreWeaponList"),
      One<&P::m_objStoreWeaponPopup>("obj_StoreWeaponPopup"),
      One<&P::m_lbStoreWeaponName>("lb_StoreWeaponName"),
      One<&P::m_lbStoreWeaponPrice>("lb_StoreWeaponPrice"),
      One<&P::m_lbStoreWeaponState>("lb_StoreWeaponState"),
      One<&P::m_sprStoreWeaponPic>("spr_StoreWeaponPic"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
  // The grid only has to carry the list, so it is looked up into a local and not kept. Without it
  // m_StoreWeaponList keeps its nullptr, which users of the list have to allow for.
  if (Widget* grid = lobby::FindLayoutWidget<Widget>(world, "grid_StoreWeaponList")) {
    // This adds a component on each call, with no test for an existing one such as
    // LobbyRanks::Bind makes for its spinner, so Bind belongs in one-time set-up.
    m_StoreWeaponList = grid->gameObject().AddComponent<StoreWeaponItemAddList>();
    // The list is initialised as soon as it exists; the inventory's list is only created in its
    // Bind, not initialised there.
    m_StoreWeaponList->InitItemList();
  }
}

// One part serves two screens, so the weapon widgets come in two sets of arrays: the Inven set for
// the equipment screen and the Over set for the overview. FillWeaponSlots picks between them with
// bOverview.
void LobbyInventory::Bind(World& world) {
  using P = LobbyInventory;
  // The weapon rows take their placeholder words from kWeaponSlots, the same words for
  // "spr_Inven{}" and "spr_{}". The arrays are read as pistol, primary, backup, so the words have
  // to stand in that order too.
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_objInvenItemEquipInfo>("obj_InvenItemEquipInfo"),
      One<&P::m_objInvenItemList>("obj_InvenItemList"),
      One<&P::m_objInvenItemGrid>("obj_InvenItemGrid"),
      One<&P::m_objInventoryWeaponInfoPopup>("obj_InventoryWeaponInfoPopup"),
      One<&P::m_objInventoryItemInfoPopup>("obj_InventoryItemInfoPopup"),
      Row<&P::m_sprInvenWeapon3>("spr_Inven{}", lobby::kWeaponSlots),
      Row<&P::m_lbInvenWeaponLv3>("lb_Inven{}Lv", lobby::kWeaponSlots),
      Row<&P::m_lbInvenWeaponDur3>("lb_Inven{}Dur", lobby::kWeaponSlots),
      Row<&P::m_lbInvenWeaponState3>("lb_Inven{}State", lobby::kWeaponSlots),
      Row<&P::m_sprOverWeapon3>("spr_{}", lobby::kWeaponSlots),
      Row<&P::m_lbOverWeaponLv3>("lb_{}Lv", lobby::kWeaponSlots),
      Row<&P::m_lbOverWeaponDur3>("lb_{}Dur", lobby::kWeaponSlots),
      Row<&P::m_lbOverWeaponState3>("lb_{}State", lobby::kWeaponSlots),
      Row<&P::m_sprItemSlotPic>("spr_ItemSlotPic{}"),
      Row<&P::m_lbItemSlotName>("lb_ItemSlotName{}"),
      Row<&P::m_lbItemSlotStacks>("lb_ItemSlotStacks{}"),
      One<&P::m_sprInvenItem>("spr_InvenItem"),
      One<&P::m_lbInvenItemName>("lb_InvenItemName"),
      One<&P::m_lbInvenItemStack>("lb_InvenItemStack"),
      One<&P::m_lbInvenItemState>("lb_InvenItemState"),
      One<&P::m_lbInvenItemEquip>("lb_InvenItemEquip"),
      One<&P::m_lbInvenItemClose>("lb_InvenItemClose"),
      One<&P::m_lbInvenClose>("lb_InvenClose"),
      One<&P::m_objOverview>("obj_Overview"),
      One<&P::m_objOverviewPopup>("obj_OverviewPopup"),
      One<&P::m_lbDps01>("lb_Dps01"),
      One<&P::m_lbDps02>("lb_Dps02"),
      One<&P::m_lbExp01>("lb_Exp01"),
      One<&P::m_lbHealth01>("lb_Health01"),
      One<&P::m_lbHealth02>("lb_Health02"),
      One<&P::m_sprOverviewWeapon>("spr_OverviewWeapon"),
      One<&P::m_lbOverviewWeaponName>("lb_OverviewWeaponName"),
      One<&P::m_lbOverviewWeaponLv>("lb_OverviewWeaponLv"),
      One<&P::m_lbOverviewWeaponState>("lb_OverviewWeaponState"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
  // This has to follow BindWidgets, which sets m_objInvenItemGrid; any earlier the field would
  // still be nullptr and no list would be made.
  if (m_objInvenItemGrid != nullptr) m_InvenList = m_objInvenItemGrid->gameObject().AddComponent<InventoryItemAddList>();
}

// Also finds the repair labels and the durability label of the overview's weapon popup. That
// popup's name, level and state labels are bound by LobbyInventory, so a change to its layout
// touches both tables.
void LobbyEnchant::Bind(World& world) {
  using P = LobbyEnchant;
  // The spellings "Enchat" and "Enachant" are part of the lookup names. Correcting them here
  // alone, without the layout, would leave those fields without their widgets.
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_sprInvenWeapon>("spr_InvenWeapon"),
      One<&P::m_lbInvenWeaponName>("lb_InvenWeaponName"),
      One<&P::m_lbInvenWeaponLv>("lb_InvenWeaponLv"),
      One<&P::m_lbInvenWeaponDur>("lb_InvenWeaponDur"),
      One<&P::m_lbInvenWeaponState>("lb_InvenWeaponState"),
      One<&P::m_lbEnchatCostGold>("lb_EnchatCostGold"),
      One<&P::m_lbEnchatCostCash>("lb_EnchatCostCash"),
      One<&P::m_lbEnchatCostMat>("lb_EnchatCostMat"),
      One<&P::m_sprEnachantMat>("spr_EnachantMat"),
      One<&P::m_lbEnchantGoldRate>("lb_EnchantGoldRate"),
      One<&P::m_lbEnchantCashRate>("lb_EnchantCashRate"),
      One<&P::m_lbEnchantClose>("lb_EnchantClose"),
      One<&P::m_lbOverviewWeaponDur>("lb_OverviewWeaponDur"),
      One<&P::m_lbRepairCost>("lb_RepairCost"),
      One<&P::m_lbADRepairText>("lb_ADRepairText"),
      One<&P::m_lbRepairButton>("lb_RepairButton"),
      One<&P::m_lbADRepairButton>("lb_ADRepairButton"),
      One<&P::m_lbRepairClose>("lb_RepairClose"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
}

// The 28 day tiles of m_btnAttendance have no entry here, because Init makes them; until it has
// run that array holds only nullptr.
void LobbyAttendance::Bind(World& world) {
  using P = LobbyAttendance;
  // The first three sprites are the "new" markers that LobbyScene::UpdateNotify fades in and out.
  // A marker that is nullptr is simply passed over there.
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_sprAttendanceNew>("spr_AttendanceNew"),
      One<&P::m_sprAttendCheckNew>("spr_AttendCheckNew"),
      One<&P::m_sprAttendRewardNew>("spr_AttendRewardNew"),
      One<&P::m_objAttendance>("obj_Attendance"),
      One<&P::m_btnAttendanceCheck>("ib_AttendanceCheck"),
      One<&P::m_btnAttendanceReward>("ib_AttendanceReward"),
      One<&P::m_lbAttendance>("lb_Attendance"),
      One<&P::m_lbAttendanceCheck>("lb_AttendanceCheck"),
      One<&P::m_lbAttendanceReward2X>("lb_AttendanceReward2X"),
      One<&P::m_lbAttendanceClose>("lb_AttendanceClose"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
}

// Only finds widgets: m_bOptionMenu and the toggles' states are left alone, and the menu is put in
// its closed state by Init.
void LobbyOptions::Bind(World& world) {
  using P = LobbyOptions;
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_objOptionMenu>("obj_OptionMenu"),   One<&P::m_lbSound>("lb_Sound"),
      One<&P::m_lbMusic>("lb_Music"),               One<&P::m_lbLanguage>("lb_Language"),
      One<&P::m_lbGraphics>("lb_Graphics"),         One<&P::m_lbControl>("lb_Control"),
      One<&P::m_lbControlEasy>("lb_ControlEasy"),   One<&P::m_lbControlNormal>("lb_ControlNormal"),
      One<&P::m_tgControlEasy>("tg_ControlEasy"),   One<&P::m_tgControlNormal>("tg_ControlNormal"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
}

// Works in three independent steps: the table, the turning spinner and the list. "obj_Loading" is
// the sign that gets shown and hidden, while "spr_LoadingSpinner" is the sprite that turns, looked
// up separately because no field keeps it.
void LobbyRanks::Bind(World& world) {
  using P = LobbyRanks;
  static const ui::WidgetField<P> kWidgets[] = {
      One<&P::m_objLoading>("obj_Loading"),
      One<&P::m_lbRankName>("lb_RankName"),
      One<&P::m_lbRankButtonText>("lb_RankButtonText"),
      One<&P::m_objRankNamePopup>("obj_RankNamePopup"),
      One<&P::m_lbRankNameMessage>("lb_RankNameMessage"),
      One<&P::m_inputRankName>("input_RankName"),
  };
  ui::BindWidgets(world, *this, kWidgets, lobby::kLayoutOwner);
  // The waiting sign turns while a leaderboard request is out, like every loading icon.
  if (Widget* spinner = lobby::FindLayoutWidget<Widget>(world, "spr_LoadingSpinner");
      spinner != nullptr && spinner->gameObject().GetComponent<NetworkLoading>() == nullptr) {
    // The GetComponent test above keeps a second Bind, or a layout object that already has the
    // component, from ending up with two of them.
    spinner->gameObject().AddComponent<NetworkLoading>();
  }
  // The list component sits on its layout object.
  if (Widget* grid = lobby::FindLayoutWidget<Widget>(world, "grid_RankList")) {
    // With no grid in the layout m_RankList stays nullptr, and the player's own row below is not
    // looked up either.
    m_RankList = grid->gameObject().AddComponent<RankUserAddList>();
    // The player's own row is found by object name in the world, not through the layout lookup
    // used for the widgets, and is handed to the list as soon as the list exists.
    m_RankList->m_objRankOnPlayer = world.Find("RankOnPlayer_Own");
  }
}

}  // namespace gw
