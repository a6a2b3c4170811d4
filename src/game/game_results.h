#pragma once

// The end of a game and the running combo: grading, the result popup whose counters run
// up and level the character, the payout, progress and save when it is closed, and the
// combo caption and digits while the combo window is open.

#include <array>
#include <cstdint>
#include <string>

#include "actors/game_reports.h"
#include "game/game_part.h"
#include "platform/ui/widgets.h"

namespace gw {

class Account;

class GameResults : public GamePart {
 public:
  using GamePart::GamePart;

  // The popup's and the combo's widgets (again at each InitResult).
  void Bind();
  void InitResult();
  // Reaches the result (only the first call of a game acts).
  void SetResult(bool bEnable);
  void UpdateResult();
  void UpdateCombo();
  // Draws the combo caption and its two digits (n capped at 99) in white with fAlpha.
  void SetCombo(int nCombo, float fAlpha, bool bEnable);
  // The result popup's button: pays out, records progress and bests, saves, then leaves
  // through the interstitial.
  void OnPressResultPopup();

  // What the zombies report (game_credit.cpp): the spawn count, bullet hits and the combo
  // step, and what a kill earns.
  void CountZombieSpawned();
  void CreditHit(ZombieHitBy eBy);
  void CreditKill(const ZombieKill& kill);
  void CreditMoney(int nGold, int nFreeCash);
  void CountShotFired();

  // The result rules as plain functions (also used by tests and tools).
  // How a finished game is graded: points, stars (0 to 4; 4 is shown as 3) and the four
  // check marks (survived, hit rate, never at low health, kill rate).
  struct ResultGrade {
    float fHitRate = 0.0f;
    float fPoints = 0.0f;
    int nStarCount = 0;
    std::array<bool, 4> bCheck{};
  };
  static ResultGrade GradeResult(bool bAlive, bool bCritical, int nHits, int nFires, int nKills, int nZombies,
                                 int nMaxCombo);
  // What a kill earns. Gold is drawn from [nGoldMin, nGoldMax]; nLevel is the killer's
  // character level.
  struct KillCredit {
    int nScore = 0;
    int nExp = 0;
    int nGoldMin = 0;
    int nGoldMax = 0;
  };
  static KillCredit KillCreditFor(int nDay, MONSTER_CLASS eClass, int nLevel, bool bNight);
  // Fill of the experience gauge at level nLevel with total experience nExp.
  static float ExpGaugeFill(const Account& account, int nLevel, int nExp);
  // The combo's digit sprite names (tens, ones), capped at 99.
  static std::array<std::string, 2> ComboDigitSprites(int nCombo);


  bool m_bResult = false;
  bool m_bResultPopup = false;
  float m_fResultOpenCount = 0.0f;
  float m_fResultScore = 0.0f;
  float m_fResultGold = 0.0f;
  float m_fResultExp = 0.0f;
  int32_t m_nStartExp = 0;
  int32_t m_nResultStarCount = 0;
  float m_fResultPoint = 0.0f;  // the points behind the stars, kept for tools
  // The popup's button has paid out; a second press only leaves again.
  bool m_bResultPaid = false;
  float m_fResultStar1Scale = 2.5f;
  float m_fResultStar2Scale = 2.5f;
  float m_fResultStar3Scale = 2.5f;
  float m_fResultTextScale = 2.5f;
  Panel* m_objResultPopup = nullptr;
  Sprite* m_sprResultPopup = nullptr;
  Sprite* m_sprResultText = nullptr;
  Sprite* m_sprResultStar1 = nullptr;
  Sprite* m_sprResultStar2 = nullptr;
  Sprite* m_sprResultStar3 = nullptr;
  Sprite* m_sprResultCheck1 = nullptr;
  Sprite* m_sprResultCheck2 = nullptr;
  Sprite* m_sprResultCheck3 = nullptr;
  Sprite* m_sprResultCheck4 = nullptr;
  Sprite* m_sprResultExp = nullptr;
  Label* m_lbResultLv = nullptr;
  Label* m_lbResultExpReward = nullptr;
  Label* m_lbResultGoldReward = nullptr;
  Label* m_lbResultScoreReward = nullptr;
  Label* m_lbHitRate = nullptr;
  Label* m_lbZombieKill = nullptr;
  Label* m_lbCombo = nullptr;
  Sprite* m_sprComboText = nullptr;
  Sprite* m_sprComboCount10 = nullptr;
  Sprite* m_sprComboCount1 = nullptr;
  // The result text a starred game shows: the one the layout gives.
  std::string m_strResultTextSprite;

 private:
  // Day or night progress of a won story game, reported whether or not it grew.
  void RecordStageProgress();
  void PayOutGame();
  void UpdateResultStars(float dt);
};

}  // namespace gw
