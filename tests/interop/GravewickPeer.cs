// A second, independent implementation of the save format for the interop tests:
// Mono's BinaryFormatter writing and reading the game's save classes.
//
//   mono GravewickPeer.exe new <file> [language]   a new account, as the game creates it
//   mono GravewickPeer.exe sample <file>           an account with non-default values everywhere
//   mono GravewickPeer.exe dump <file>             read a save and print every field, one per line
using System;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class GravewickPeer {
  static string Base64(long n) {
    return Convert.ToBase64String(Encoding.UTF8.GetBytes(n.ToString(CultureInfo.InvariantCulture)));
  }

  static SaveData Sample() {
    var save = new SaveData(SystemLanguage.English);
    Account a = save.m_Account;
    a.m_strName = "Kim & 김철수 the 3rd";
    a.m_strGold = Base64(987654);
    a.m_strCash = Base64(1234);
    a.m_strFreeCash = a.m_strGold;  // the same instance again, not next to its first use
    a.m_nStamina = 3;
    a.m_nMaxStamina = 7;
    a.m_nCharSelectSlot = 2;
    a.m_bOpenCharacter[2] = true;
    a.m_bOpenCharacter[15] = true;
    a.m_tStaminaUsedTime = new DateTime(2026, 12, 23, 7, 30, 15, DateTimeKind.Utc).AddTicks(1234567);
    a.m_tAttendanceDate = new DateTime(2026, 12, 22, 23, 59, 59, DateTimeKind.Local);
    a.m_tRandomBoxTime = new DateTime(2025, 2, 28, 12, 0, 0, DateTimeKind.Unspecified);
    a.m_tAddCashTime = DateTime.MaxValue;
    a.m_tAddGoldTime = new DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind.Utc);
    a.m_nAttendanceCount = 17;
    a.m_bAttendanceReward2X = true;
    a.m_Player[2].m_nLevel = 12;
    a.m_Player[2].m_nExp = 123456;
    a.m_Player[2].m_nAttack = 250;
    a.m_Player[2].m_nMoveSpeed = 1.25f;
    a.m_Player[2].m_nAddMagazine[1] = 2;
    a.m_Player[2].m_nWeaponSlotCount = 2;
    a.m_Player[2].m_EquipWeapon[0] = new EquipedWeapons { nID = 1902, nLevel = 5, nDurability = 12 };
    a.m_Player[2].m_EquipedItems[1] = new EquipedItems { nID = 3001, nStack = 4 };
    a.m_InventoryWeapons[98] = new InventoryWeapons { nID = 1902, nLevel = 5, bEquiped = true, bNew = true,
                                                      nSlot = 0, nDurability = 12, nExp = 77, nChar = 1003 };
    a.m_InventoryWeapons[99] = new InventoryWeapons { nID = 2105, nLevel = 2, nDurability = 60 };
    a.m_InventoryItems[97] = new InventoryItems { nID = 3001, nStack = 4, nEquipedSlot = 1, bNew = false, nChar = 1003 };
    a.m_InventoryItems[98] = new InventoryItems { nID = 3002, nStack = 1, bNew = true };
    a.m_InventoryItems[99] = new InventoryItems { nID = 3105, nStack = 250 };
    a.m_strdeviceUniqueIdentifier = null;
    a.m_strLoc = Base64(82);
    a.m_bFreeBox[5] = true;
    a.m_bMusicOption = false;
    a.m_bSoundOption = true;
    a.m_eLanguageOption = SystemLanguage.Korean;
    a.m_nGraphics = 2;
    a.m_nDay = 14;
    a.m_nNight = 9;
    a.m_nDayClear[3] = 3;
    a.m_nNightClear[99] = -1;
    a.m_bADItemDrop2X = false;
    a.m_nController = 1;
    a.m_fControlSensitive = 0.75f;
    a.m_nScore = 98765;
    a.m_nKills = 321;
    a.m_nTime = 3599;
    return save;
  }

  static string Text(string s) { return s == null ? "<null>" : "\"" + s + "\""; }
  static string Date(DateTime t) { return t.Ticks.ToString(CultureInfo.InvariantCulture) + " kind " + (int)t.Kind; }
  static string Real(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
  static string Bools(bool[] b) {
    var sb = new StringBuilder();
    foreach (bool x in b) sb.Append(x ? '1' : '0');
    return sb.ToString();
  }
  static string Ints(int[] v) {
    var parts = new string[v.Length];
    for (int i = 0; i < v.Length; i++) parts[i] = v[i].ToString(CultureInfo.InvariantCulture);
    return string.Join(",", parts);
  }

  static void Dump(SaveData save, TextWriter o) {
    Account a = save.m_Account;
    o.WriteLine("m_strName=" + Text(a.m_strName));
    o.WriteLine("m_strGold=" + Text(a.m_strGold));
    o.WriteLine("m_strCash=" + Text(a.m_strCash));
    o.WriteLine("m_strFreeCash=" + Text(a.m_strFreeCash));
    o.WriteLine("m_nStamina=" + a.m_nStamina);
    o.WriteLine("m_nMaxStamina=" + a.m_nMaxStamina);
    o.WriteLine("m_nCharacterSlot=" + a.m_nCharacterSlot);
    o.WriteLine("m_nCharSelectSlot=" + a.m_nCharSelectSlot);
    o.WriteLine("m_nMaxExp=" + Ints(a.m_nMaxExp));
    o.WriteLine("m_bOpenCharacter=" + Bools(a.m_bOpenCharacter));
    o.WriteLine("m_tStaminaUsedTime=" + Date(a.m_tStaminaUsedTime));
    o.WriteLine("m_tAttendanceDate=" + Date(a.m_tAttendanceDate));
    o.WriteLine("m_tRandomBoxTime=" + Date(a.m_tRandomBoxTime));
    o.WriteLine("m_tAddCashTime=" + Date(a.m_tAddCashTime));
    o.WriteLine("m_tAddGoldTime=" + Date(a.m_tAddGoldTime));
    o.WriteLine("m_tRankTime=" + Date(a.m_tRankTime));
    o.WriteLine("m_nAttendanceCount=" + a.m_nAttendanceCount);
    o.WriteLine("m_bAttendanceReward2X=" + a.m_bAttendanceReward2X);
    for (int i = 0; i < a.m_Player.Length; i++) {
      Player p = a.m_Player[i];
      string k = "m_Player[" + i + "].";
      o.WriteLine(k + "m_nID=" + p.m_nID);
      o.WriteLine(k + "m_nLevel=" + p.m_nLevel);
      o.WriteLine(k + "m_nExp=" + p.m_nExp);
      o.WriteLine(k + "m_nHP=" + p.m_nHP);
      o.WriteLine(k + "m_nAttack=" + p.m_nAttack);
      o.WriteLine(k + "m_nDefense=" + p.m_nDefense);
      o.WriteLine(k + "m_nMoveSpeed=" + Real(p.m_nMoveSpeed));
      o.WriteLine(k + "m_nAddMagazine=" + Ints(p.m_nAddMagazine));
      o.WriteLine(k + "m_nWeaponSlotCount=" + p.m_nWeaponSlotCount);
      for (int s = 0; s < p.m_EquipWeapon.Length; s++) {
        EquipedWeapons w = p.m_EquipWeapon[s];
        o.WriteLine(k + "m_EquipWeapon[" + s + "]=" + w.nID + "," + w.nLevel + "," + w.nDurability);
      }
      for (int s = 0; s < p.m_EquipedItems.Length; s++) {
        EquipedItems it = p.m_EquipedItems[s];
        o.WriteLine(k + "m_EquipedItems[" + s + "]=" + it.nID + "," + it.nStack);
      }
      o.WriteLine(k + "m_nQuickSlotCount=" + p.m_nQuickSlotCount);
    }
    for (int i = 0; i < a.m_InventoryWeapons.Length; i++) {
      InventoryWeapons w = a.m_InventoryWeapons[i];
      o.WriteLine("m_InventoryWeapons[" + i + "]=" + w.nID + "," + w.nLevel + "," + w.bEquiped + "," + w.bNew + "," +
                  w.nSlot + "," + w.nDurability + "," + w.nExp + "," + w.nChar);
    }
    for (int i = 0; i < a.m_InventoryItems.Length; i++) {
      InventoryItems it = a.m_InventoryItems[i];
      o.WriteLine("m_InventoryItems[" + i + "]=" + it.nID + "," + it.nStack + "," + it.nEquipedSlot + "," + it.bNew +
                  "," + it.nChar);
    }
    o.WriteLine("m_strdeviceUniqueIdentifier=" + Text(a.m_strdeviceUniqueIdentifier));
    o.WriteLine("m_strLoc=" + Text(a.m_strLoc));
    o.WriteLine("m_bFreeBox=" + Bools(a.m_bFreeBox));
    o.WriteLine("m_bMusicOption=" + a.m_bMusicOption);
    o.WriteLine("m_bSoundOption=" + a.m_bSoundOption);
    o.WriteLine("m_eLanguageOption=" + (int)a.m_eLanguageOption);
    o.WriteLine("m_nGraphics=" + a.m_nGraphics);
    o.WriteLine("m_nDay=" + a.m_nDay);
    o.WriteLine("m_nNight=" + a.m_nNight);
    o.WriteLine("m_nDayClear=" + Ints(a.m_nDayClear));
    o.WriteLine("m_nNightClear=" + Ints(a.m_nNightClear));
    o.WriteLine("m_bADItemDrop2X=" + a.m_bADItemDrop2X);
    o.WriteLine("m_nController=" + a.m_nController);
    o.WriteLine("m_fControlSensitive=" + Real(a.m_fControlSensitive));
    o.WriteLine("m_nScore=" + a.m_nScore);
    o.WriteLine("m_nKills=" + a.m_nKills);
    o.WriteLine("m_nTime=" + a.m_nTime);
  }

  static void Save(SaveData save, string path) {
    using (var fs = File.Create(path)) new BinaryFormatter().Serialize(fs, save);
  }

  public static int Main(string[] args) {
    if (args.Length < 2) {
      Console.Error.WriteLine("usage: GravewickPeer.exe new|sample|dump <file> [language]");
      return 2;
    }
    try {
      switch (args[0]) {
        case "new": {
          var language = args.Length > 2 ? (SystemLanguage)int.Parse(args[2], CultureInfo.InvariantCulture)
                                         : SystemLanguage.English;
          Save(new SaveData(language), args[1]);
          return 0;
        }
        case "sample":
          Save(Sample(), args[1]);
          return 0;
        case "dump": {
          object root;
          using (var fs = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(fs);
          var save = root as SaveData;
          if (save == null) {
            Console.Error.WriteLine("dump: the root is " + root.GetType().FullName + ", not SaveData");
            return 1;
          }
          var o = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
          o.NewLine = "\n";
          Dump(save, o);
          o.Flush();
          return 0;
        }
      }
    } catch (Exception e) {
      Console.Error.WriteLine(args[0] + " " + args[1] + ": " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
    Console.Error.WriteLine("unknown command " + args[0]);
    return 2;
  }
}
