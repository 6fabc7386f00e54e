#pragma once
// The scoreboard of one performance as a pure function of the stored rows: the gymnast's Rot
// row on show, her gim row, the contest's vault rule and the organizer's timing. Nothing here
// reads a file or touches a window; performance_source.h reads the rows and the display window
// draws what comes out.

#include "scoring/exercise_timing.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace kta {

// One Rot row of the gymnast on show (a competing row, Aparell 1 to 4). Scores are kept as
// stored: a null value is an invalid QVariant.
struct PerformanceRow {
    int num = 0;
    QString nom;
    QVariant club;
    QString categoria;
    int aparell = 0;
    int control = 0;
    int ordrepas = 0;
    int subdivisio = 0;
    QString rotacio;
    QVariant total, expexe, panal;
    QVariant total2, expexe2, panal2;
    QVariant exeele;
};

// What the scoreboard reads of the gymnast's gim row.
struct GymnastRanks {
    QVariant fed;
    QVariant ranSal, ranSal2, ranPar, ranBar, ranTer;
};

// The layout's visibility of the seven score elements.
struct ElementFlags {
    bool np = true;     // D, LbExe
    bool penal = true;  // LbPenal
    bool elem = true;   // LbEle
    bool nf = true;     // final score, LbPunts
    bool dnotes = true; // E, LbJut(0)
    bool ranq = true;   // LbRan
    bool nsalt = true;  // vault label, LbSalt
};

// The organizer's exercise timing as the scoreboard reads it.
struct TimingState {
    int sequenciaNum = 0;              // the gymnast being timed; 0 when none
    TimingStep step = TimingStep::Stop; // the caption of its first timing button
    bool clockRunning = false;          // its exercise timer ticks every second
    bool paused = false;                // its second button reads "Start Time"
};

struct LabelState {
    QString text;
    bool visible = false;
    bool operator==(const LabelState&) const = default;
};

// What the timing elements do: shown, hidden, or left as they are.
enum class Show { Keep, Shown, Hidden };

struct Scoreboard {
    QString nom;        // LbNom: number, two blanks, name
    QString equip;      // LbEquip
    QVariant fed;       // the federation whose flag ImFlag shows (null: no flag)
    int aparell = 0;    // ImApa: the apparatus picture 1 to 4
    LabelState punts, exe, penal, ele, jut, ran, salt;
    Show go = Show::Keep;     // ImGo
    Show time2 = Show::Keep;  // LbTime2(0..1), the time-go count
    Show time = Show::Keep;   // LbTime(0..3), the exercise clock
    bool secondVault = false; // the board shows the second vault's values
};

struct ScoreboardInput {
    PerformanceRow row;
    std::optional<GymnastRanks> gymnast; // no gim row for the number
    int vaultContest = 1;              // 1 mean, 2 the better, 3 the two-vault formula
    // The two-vault formula's result for contest 3 (no value where it gives none).
    std::optional<QString> formula;
    bool globalConcurs = false;        // the second vault ranking RanSal2 exists
    ElementFlags flags;
    TimingState timing;
    int txNum = 0;                     // the number typed in the display's bib box
    bool clockNonZero = false;         // the exercise clock's digits do not add up to 0
};

Scoreboard fillScoreboard(const ScoreboardInput& in);

// The texts of single elements, from the stored value (null gives no text).
std::optional<QString> finalScoreText(const QVariant& stored);
std::optional<QString> difficultyText(const QVariant& stored);
std::optional<QString> penaltyText(const QVariant& stored);
// E = score - D + penalty in thousandths of the stored values, "0" for zero.
QString executionText(const QVariant& score, const QVariant& d, const QVariant& penalty);
// The final vault score of two vault results by the contest: "14.916", "9.500", "0".
QString finalVaultText(const QVariant& total1, const QVariant& total2, int contest,
                       const std::optional<QString>& formula);

// The captions above the lists for the performance on show (LbSub, LbRot). No value for LbRot
// keeps its caption.
struct RotationCaptions {
    QString sub;
    std::optional<QString> rot;
};
RotationCaptions rotationCaptions(const QString& rotacio, int subdivisio, bool anyPending, int language);

// The choice of the row on show among the gymnast's rows (in order of passage).
struct RowChoiceInput {
    std::vector<std::pair<int, int>> rows; // Aparell and Control of each row
    std::vector<int> ordrepas;             // Ordrepas of each row
    QString btNumTag;                      // the apparatus the organizer chose, "" for none
    int aparellActualitzat = 0;            // the live refresh's hint (6 to 10), 0 none
    QString txNumTag;                      // an Ordrepas to position on, "" for none
    int modeNavegacio = 1;
    std::array<bool, 5> hidden{};          // apparatus 1 to 4 hidden on this display
};
struct RowChoice {
    int index = -1;           // -1: no row
    bool clearTxNumTag = false;
    bool searched = false;    // the apparatus search ran
    bool gaveUp = false;      // it gave up (ModeNavegacio 4)
    bool setSeguentOrdrePas = false;
};
RowChoice chooseRow(const RowChoiceInput& in);

// Moves off rows of hidden apparatus, from index on (wrapping); at most ten moves.
struct AccessWalk {
    int index = 0;
    bool gaveUp = false;
};
AccessWalk MirarSiUsuariTeAccesAparell(const std::vector<std::pair<int, int>>& rows, int index, int modeNavegacio,
                                       const std::array<bool, 5>& hidden);

} // namespace kta
