// The lobby's widgets by layout name, its reflection table (its own fields and its
// parts'), and the registration of the controller with its handlers.

#include <iterator>
#include <variant>

#include "lobby/lobby_bind.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/controller_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {

using ui::One;
using ui::Row;

}  // namespace

// Connects LobbyScene to the systems that know it by name: the layout's widgets, the reflection
// table and the UI handlers. FindWidgets fills the scene's pointers from a table of layout names
// and then lets the parts bind theirs. ReflectType describes the scene's state as named fields,
// first the scene's own, then those its parts hold. RegisterLobbyScene publishes the controller
// under its name together with its press handlers. Layout names are plain strings the compiler
// cannot check, so a rename in the layout has to be repeated here.
void LobbyScene::FindWidgets() {
  using L = LobbyScene;
  // Static, so the table is built on the first call and reused; it holds pointers to members, not
  // to one scene's fields, and so works for whichever instance is passed. Field and layout name
  // may differ: m_ibRadomBox_AD is bound to ib_BuyRandomBox_AD, the name OnPressBuyRandomBox
  // tests.
  static const ui::WidgetField<L> kWidgets[] = {
      One<&L::m_menuWorld>("menu_World"),
      One<&L::m_menuOverview>("menu_Overview"),
      One<&L::m_menuInventory>("menu_Inventory"),
      One<&L::m_menuCharacter>("menu_Character"),
      One<&L::m_menuStore>("menu_Store"),
      One<&L::m_ibWorldBtn>("ib_WorldBtn"),
      One<&L::m_ibOverviewBtn>("ib_OverviewBtn"),
      One<&L::m_ibInventoryBtn>("ib_InventoryBtn"),
      One<&L::m_ibCharacterBtn>("ib_CharacterBtn"),
      One<&L::m_ibStoreBtn>("ib_StoreBtn"),
      One<&L::m_sprPicture>("spr_Picture"),
      One<&L::m_lbName>("lb_Name"),
      One<&L::m_lbLevel>("lb_Level"),
      One<&L::m_lbGold>("lb_Gold"),
      One<&L::m_lbCash>("lb_Cash"),
      One<&L::m_lbStamina>("lb_Stamina"),
      One<&L::m_sprRadomBoxNotify_Title>("spr_RadomBoxNotify_Title"),
      One<&L::m_sprRadomBoxNotify_Sub>("spr_RadomBoxNotify_Sub"),
      One<&L::m_sprRadomBoxNotify_Button>("spr_RadomBoxNotify_Button"),
      One<&L::m_lbStaminaRecover>("lb_StaminaRecover"),
      One<&L::m_lbFreeStatminaCharge>("lb_FreeStatminaCharge"),
      One<&L::m_lbFreeCashCharge>("lb_FreeCashCharge"),
      One<&L::m_lbFreeGoldCharge>("lb_FreeGoldCharge"),
      One<&L::m_lbAddCash_Time>("lb_AddCash_Time"),
      One<&L::m_lbAddGold_Time>("lb_AddGold_Time"),
      One<&L::m_lbRandomBox_Time>("lb_RandomBox_Time"),
      One<&L::m_ibRadomBox_AD>("ib_BuyRandomBox_AD"),
      One<&L::m_objCharacterMenu>("obj_CharacterMenu"),
      One<&L::m_objCharacterPopupInfo>("obj_CharacterPopupInfo"),
      One<&L::m_lbCharName>("lb_CharName"),
      One<&L::m_lbCharInfo>("lb_CharInfo"),
      One<&L::m_lbCharSelect>("lb_CharSelect"),
      One<&L::m_sprUnlockMoneyIcon>("spr_UnlockMoneyIcon"),
      Row<&L::m_sprSelectMark>("spr_SelectMark{}"),
  };
  ui::BindWidgets(world(), *this, kWidgets, lobby::kLayoutOwner);
  // The array's order decides which object lands in which field: index 0 goes to m_objPlayer_01
  // and index 3 to m_objPlayer_04. Storing the fields' addresses lets the loop assign the members
  // themselves.
  GameObjectRef* figures[] = {&m_objPlayer_01, &m_objPlayer_02, &m_objPlayer_03, &m_objPlayer_04};
  for (size_t i = 0; i < std::size(figures); ++i) {
    *figures[i] = world().FindIncludingInactive(ui::RowName("Player_{}", {}, i));
  }
  // The parts keep their own widget pointers, which the table above does not cover. A part added
  // to the scene therefore needs its own Bind call here.
  m_MessageBox.Bind(world());
  m_World.Bind(world());
  m_Store.Bind(world());
  m_Inventory.Bind(world());
  m_Enchant.Bind(world());
  m_Attendance.Bind(world());
  m_Options.Bind(world());
  m_Ranks.Bind(world());
}

// The unnamed pointer is never read; its type alone selects this overload, so a null pointer of
// that type will do. The returned reference stays valid between calls, since it names a
// function-local static.
const reflect::TypeInfo& ReflectType(const LobbyScene*) {
  using L = LobbyScene;
  // The lambda runs once, on the first call, and lets the table be completed in several steps
  // while the finished object is const. C++ makes concurrent first calls wait for this
  // initialisation.
  static const reflect::TypeInfo info = [] {
    // A text key and the member it reaches are written separately, so renaming a member leaves its
    // key as it was unless the string is changed too.
    reflect::TypeInfo t = reflect::RecordBuilder<L>("LobbyScene")
        .Field("m_eLobbyStatus", &L::m_eLobbyStatus)
        .Field("m_nCharacterID", &L::m_nCharacterID)
        .Field("m_bRandomBoxNotifyBlink", &L::m_bRandomBoxNotifyBlink)
        .Field("m_tStaminaUsedTime", &L::m_tStaminaUsedTime)
        .Field("m_tRandomBoxTime", &L::m_tRandomBoxTime)
        .Field("m_tAddCashTime", &L::m_tAddCashTime)
        .Field("m_tAddGoldTime", &L::m_tAddGoldTime)
        .Field("m_nStaminaRecoverTime", &L::m_nStaminaRecoverTime)
        .Field("m_strStaminaRecoverTime", &L::m_strStaminaRecoverTime)
        .Field("m_nRandomBoxRecoverTime", &L::m_nRandomBoxRecoverTime)
        .Field("m_nAddCashRecoverTime", &L::m_nAddCashRecoverTime)
        .Field("m_nAddGoldRecoverTime", &L::m_nAddGoldRecoverTime)
        .Field("m_strRandomBoxRecoverTime", &L::m_strRandomBoxRecoverTime)
        .Field("m_strAddCashRecoverTime", &L::m_strAddCashRecoverTime)
        .Field("m_strAddGoldRecoverTime", &L::m_strAddGoldRecoverTime)
        .Field("m_bRandomBoxRecover", &L::m_bRandomBoxRecover)
        .Field("m_bAddCashRecover", &L::m_bAddCashRecover)
        .Field("m_bAddGoldRecover", &L::m_bAddGoldRecover)
        .Field("m_fAddCashRecoverViewTime", &L::m_fAddCashRecoverViewTime)
        .Field("m_fAddGoldRecoverViewTime", &L::m_fAddGoldRecoverViewTime)
        .Field("m_nSelectCharacter", &L::m_nSelectCharacter)
        .Field("m_ads_appId", &L::m_ads_appId)
        .Field("m_ads_reward_id", &L::m_ads_reward_id)
        .Field("m_ads_interstitial_id", &L::m_ads_interstitial_id)
        .Field("m_eADS_RewardType", &L::m_eADS_RewardType)
        .Field("m_bADSReward", &L::m_bADSReward)
        .Field("m_bADSinterstitial", &L::m_bADSinterstitial)
        .Field("m_nADSButtonCount", &L::m_nADSButtonCount)
        .Field("m_bADSMessage", &L::m_bADSMessage)
        .Field("m_strADSMessage", &L::m_strADSMessage)
        .Field("m_strRequestedScene", &L::m_strRequestedScene)
        .Build();
    // The scene's own fields are built first, because PartFields extends the finished record t. It
    // takes the part's member pointer, since m_fMessageTime and its neighbours belong to
    // LobbyMessageBox and are reached through m_MessageBox.
    lobby::PartFields(t, &L::m_MessageBox)
        .Field("m_eMessagBoxType", &LobbyMessageBox::m_eMessagBoxType)
        .Field("m_eMessageType", &LobbyMessageBox::m_eMessageType)
        .Field("m_fMessageTime", &LobbyMessageBox::m_fMessageTime)
        .Field("m_strMessage", &LobbyMessageBox::m_strMessage);
    lobby::PartFields(t, &L::m_World)
        .Field("m_nStage", &LobbyWorldMap::m_nStage)
        .Field("m_nDay", &LobbyWorldMap::m_nDay)
        .Field("m_nClearDay", &LobbyWorldMap::m_nClearDay)
        .Field("m_bPressDayButton", &LobbyWorldMap::m_bPressDayButton)
        .Field("m_fMapPointerPosCount", &LobbyWorldMap::m_fMapPointerPosCount);
    // In this part, m_bStoreWeponListEnable is false between OpenWeapon and CloseWeapon, and
    // m_nLastBoxItemID is 0 after a plain gold or cash reveal.
    lobby::PartFields(t, &L::m_Store)
        .Field("m_eBuyItemType", &LobbyStore::m_eBuyItemType)
        .Field("m_bStoreWeponListEnable", &LobbyStore::m_bStoreWeponListEnable)
        .Field("m_nBuyWeaponID", &LobbyStore::m_nBuyWeaponID)
        .Field("m_nLastBoxItemID", &LobbyStore::m_nLastBoxItemID);
    lobby::PartFields(t, &L::m_Inventory)
        .Field("m_nSelectedSlot", &LobbyInventory::m_nSelectedSlot)
        .Field("m_nInvenSelectItemID", &LobbyInventory::m_nInvenSelectItemID);
    lobby::PartFields(t, &L::m_Enchant)
        .Field("m_nEnchantID", &LobbyEnchant::m_nEnchantID)
        .Field("m_nRepairCost", &LobbyEnchant::m_nRepairCost);
    lobby::PartFields(t, &L::m_Attendance)
        .Field("m_bEnableAttendance", &LobbyAttendance::m_bEnableAttendance)
        .Field("m_bAttendanceNotifyBlink", &LobbyAttendance::m_bAttendanceNotifyBlink)
        .Field("m_bAttendCheckNotifyBlink", &LobbyAttendance::m_bAttendCheckNotifyBlink)
        .Field("m_bAttendRewardNotifyBlink", &LobbyAttendance::m_bAttendRewardNotifyBlink);
    lobby::PartFields(t, &L::m_Options)
        .Field("m_bOptionMenu", &LobbyOptions::m_bOptionMenu);
    // Holds the name last sent for registration; the accepted one lives in the account.
    lobby::PartFields(t, &L::m_Ranks)
        .Field("m_strPendingName", &LobbyRanks::m_strPendingName);
    return t;
  }();
  return info;
}

void RegisterLobbyScene() {
  using L = LobbyScene;
  ControllerRegistry::Instance().Register<L>("LobbyScene");
  using Handler = std::variant<void (L::*)(), void (L::*)(GameObject&)>;
  struct HandlerRow {
    const char* name;
    // The variant covers the two handler shapes: OnPressSoundControl takes nothing, while
    // OnPressChangeGraphics receives the pressed button and reads its name. A method with another
    // signature would not convert, and the table would not compile.
    Handler method;
  };
// One argument yields both the text and the pointer: OnPressAddGold becomes "OnPressAddGold" and
// &L::OnPressAddGold. The registered name therefore cannot drift from the method, and a misspelt
// method stops the build. The #undef after the table keeps the macro out of later code, as macros
// ignore scopes.
#define LOBBY_HANDLER(method) HandlerRow{#method, &L::method}
  // A new button handler has to be listed here as well as declared in the scene, or this function
  // does not register its name.
  static const HandlerRow kHandlers[] = {
      LOBBY_HANDLER(OnPressWorldButton),
      LOBBY_HANDLER(OnPressOverviewButton),
      LOBBY_HANDLER(OnPressInventoryButton),
      LOBBY_HANDLER(OnPressCharacterButton),
      LOBBY_HANDLER(OnPressStoreButton),
      LOBBY_HANDLER(OnPressMessageBoxButton),
      LOBBY_HANDLER(OnPressStage01Button),
      LOBBY_HANDLER(OnPressStage02Button),
      LOBBY_HANDLER(OnPressStage03Button),
      LOBBY_HANDLER(OnPressStage04Button),
      LOBBY_HANDLER(OnPressStage05Button),
      LOBBY_HANDLER(OnPressPreviewCloseButton),
      LOBBY_HANDLER(OnPressGameMode),
      LOBBY_HANDLER(OnPressDayButton),
      LOBBY_HANDLER(OnPressModeSelect),
      LOBBY_HANDLER(OnPressStartButton),
      LOBBY_HANDLER(OnPressInfinityStart),
      LOBBY_HANDLER(OnGameStart),
      LOBBY_HANDLER(OnPressedRecoverTimeView),
      LOBBY_HANDLER(OnReleaseRecoverTimeView),
      LOBBY_HANDLER(OnPressAddGold),
      LOBBY_HANDLER(OnPressAddCash),
      LOBBY_HANDLER(OnPressAddStamina),
      LOBBY_HANDLER(OnPressStoreSubTab),
      LOBBY_HANDLER(OnPressBuyRandomBox),
      LOBBY_HANDLER(OnPressBuyItemClose),
      LOBBY_HANDLER(OnPressBuyGoldButton),
      LOBBY_HANDLER(OnPressOpenWeaponItem),
      LOBBY_HANDLER(OnPressCloseWeponItem),
      LOBBY_HANDLER(OnPressBuyWeaponItem),
      LOBBY_HANDLER(OnPressInventoryInfo),
      LOBBY_HANDLER(OnPressInvenListClose),
      LOBBY_HANDLER(OnPressInvenEquipWeapon),
      LOBBY_HANDLER(OnPressInvenEquipItem),
      LOBBY_HANDLER(OnPressInvenInfoWeapon),
      LOBBY_HANDLER(OnPressInvenInfoItem),
      LOBBY_HANDLER(OnPressItemInfoClose),
      LOBBY_HANDLER(OnEquipItemInfo),
      LOBBY_HANDLER(OnEquipItemInfoClose),
      LOBBY_HANDLER(OnPressEnchantItem),
      LOBBY_HANDLER(OnPressEnchantClose),
      LOBBY_HANDLER(OnEquipItemRepair),
      LOBBY_HANDLER(OnEquipItemRepairAD),
      LOBBY_HANDLER(OnPressCharacterInfoPopup),
      LOBBY_HANDLER(OnPressCharacterInfoClose),
      LOBBY_HANDLER(OnPressCharacterSelect),
      LOBBY_HANDLER(OnPressSelectChar01Button),
      LOBBY_HANDLER(OnPressSelectChar02Button),
      LOBBY_HANDLER(OnPressSelectChar03Button),
      LOBBY_HANDLER(OnPressSelectChar04Button),
      LOBBY_HANDLER(OnPressAttendance),
      LOBBY_HANDLER(OnPressAttendanceCheck),
      LOBBY_HANDLER(OnPressAttendanceReward),
      LOBBY_HANDLER(OnPressOptionMenuButton),
      LOBBY_HANDLER(OnPressOptionClose),
      LOBBY_HANDLER(OnPressSoundControl),
      LOBBY_HANDLER(OnPressMusicControl),
      LOBBY_HANDLER(OnPressChangeLanguage),
      LOBBY_HANDLER(OnPressChangeGraphics),
      LOBBY_HANDLER(OnPressFaceBook),
      LOBBY_HANDLER(OnPressItemExtraction),
      LOBBY_HANDLER(OnPressRankListButton),
      LOBBY_HANDLER(OnPressNameChangePopup),
      LOBBY_HANDLER(OnPressNameRegButton),
  };
#undef LOBBY_HANDLER
  for (const HandlerRow& row : kHandlers) {
    // The generic lambda is instantiated for both pointer types, so Register gets the exact
    // signature of the row's method instead of the variant. Capturing the row by reference works
    // because visit calls the lambda at once.
    std::visit([&row](auto method) { UiHandlers::Register<L>(row.name, method); }, row.method);
  }
}

}  // namespace gw
