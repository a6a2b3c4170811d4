// The save classes exactly as the game declares them for the formatter: no namespace,
// fields in declaration order, the four records as structs, the language as an enum.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

public enum SystemLanguage {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
  Ukrainian = 38, Vietnamese = 39, Unknown = 40
}

[Serializable]
public struct InventoryWeapons {
  public int nID;
  public int nLevel;
  public bool bEquiped;
  public bool bNew;
  public int nSlot;
  public int nDurability;
  public int nExp;
  public int nChar;
}

[Serializable]
public struct InventoryItems {
  public int nID;
  public int nStack;
  public int nEquipedSlot;
  public bool bNew;
  public int nChar;
}

[Serializable]
public struct EquipedWeapons {
  public int nID;
  public int nLevel;
  public int nDurability;
}

[Serializable]
public struct EquipedItems {
  public int nID;
  public int nStack;
}

[Serializable]
public class Player {
  public int m_nID;
  public int m_nLevel = 1;
  public int m_nExp;
  public int m_nHP;
  public int m_nAttack;
  public int m_nDefense;
  public float m_nMoveSpeed;
  public int[] m_nAddMagazine = new int[3];
  public int m_nWeaponSlotCount = 3;
  public EquipedWeapons[] m_EquipWeapon = new EquipedWeapons[3];
  public EquipedItems[] m_EquipedItems = new EquipedItems[3];
  public int m_nQuickSlotCount = 1;

  public Player(int id) { m_nID = id; }
}

[Serializable]
public class Account {
  public string m_strName = "";
  public string m_strGold = "";
  public string m_strCash = "";
  public string m_strFreeCash = "";
  public int m_nStamina = 5;
  public int m_nMaxStamina = 5;
  public int m_nCharacterSlot = 1;
  public int m_nCharSelectSlot;
  public int[] m_nMaxExp = new int[] {
    500, 1500, 3750, 7875, 14175, 22680, 32886, 44396, 57715, 72144, 90180, 112725, 141006,
    176232, 220265, 275307, 344108, 430110, 537613, 671992, 839964, 1049903, 1312387, 1640459,
    2050549, 2563616, 3203926, 3902360, 4663653, 5493463 };
  public bool[] m_bOpenCharacter = new bool[16];
  public DateTime m_tStaminaUsedTime = DateTime.MinValue;
  public DateTime m_tAttendanceDate = DateTime.MinValue;
  public DateTime m_tRandomBoxTime = DateTime.MinValue;
  public DateTime m_tAddCashTime = DateTime.MinValue;
  public DateTime m_tAddGoldTime = DateTime.MinValue;
  public DateTime m_tRankTime = DateTime.MinValue;
  public int m_nAttendanceCount;
  public bool m_bAttendanceReward2X;
  public Player[] m_Player = new Player[4];
  public InventoryWeapons[] m_InventoryWeapons = new InventoryWeapons[100];
  public InventoryItems[] m_InventoryItems = new InventoryItems[100];
  public string m_strdeviceUniqueIdentifier;
  public string m_strLoc;
  public bool[] m_bFreeBox = new bool[100];
  public bool m_bMusicOption = true;
  public bool m_bSoundOption = true;
  public SystemLanguage m_eLanguageOption;
  public int m_nGraphics = 4;
  public int m_nDay;
  public int m_nNight;
  public int[] m_nDayClear = new int[100];
  public int[] m_nNightClear = new int[100];
  public bool m_bADItemDrop2X = true;
  public int m_nController;
  public float m_fControlSensitive = 0.5f;
  public int m_nScore;
  public int m_nKills;
  public int m_nTime;

  public Account(SystemLanguage language) {
    m_eLanguageOption = language;
    for (int i = 0; i < 4; i++) m_Player[i] = new Player(1001 + i);
    m_bOpenCharacter[0] = true;
    m_InventoryWeapons[0] = NewWeapon(1901, 0, 30);
    m_InventoryWeapons[1] = NewWeapon(1951, 1, 40);
    m_Player[0].m_EquipWeapon[0] = new EquipedWeapons { nID = 1901, nLevel = 1, nDurability = 30 };
    m_Player[0].m_EquipWeapon[1] = new EquipedWeapons { nID = 1951, nLevel = 1, nDurability = 40 };
  }

  static InventoryWeapons NewWeapon(int id, int slot, int durability) {
    return new InventoryWeapons { nID = id, nLevel = 1, bEquiped = true, bNew = false, nSlot = slot,
                                  nDurability = durability, nExp = 0, nChar = 1001 };
  }
}

[Serializable]
public class SaveData {
  public Account m_Account;

  public SaveData(SystemLanguage language) { m_Account = new Account(language); }
}
