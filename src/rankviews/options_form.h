#pragma once
// What the ranking options windows show and how their controls depend on each other, without
// any widget: the options chosen against the options in force, the lists the boxes offer, which
// controls are available, the questions and warnings asked on the way, the selection page and
// the apply. Form10 (the full window) and Form100 (the organizer's reduced one) are thin views
// over one of these.

#include "rankviews/ranking_options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kta {

struct ProgramState;

// How the contest-per-category window closed, as the options window learns it.
enum class ContestTableOutcome {
    Unchanged,    // every category has a contest and nothing was picked
    AllAssigned,  // every category has a contest: contest 7
    NoneAssigned, // no category has a contest
    Cleared,      // some had none and the user chose not to complete them: every contest cleared
};

class RankingOptionsForm {
public:
    explicit RankingOptionsForm(OptionsWindow window = OptionsWindow::Full);

    OptionsWindow window() const { return window_; }

    // LoadOpcions: the options of the open file (the program-wide copies and its Dades row), the
    // selection page from the program-wide selection. Writes OpcioNumNotesIndividual (3 when 0)
    // and resets CategoriaSeleccionada and ClubSeleccionat when they are no longer offered.
    // organizerRows: the organizer's list has gymnasts (the reduced window offers the contest
    // per category only then). Throws DbError when the file cannot be read.
    void LoadOpcions(ProgramState& state, bool organizerRows = true);
    bool loaded() const { return loaded_; }

    const RankingOptionValues& chosen() const { return chosen_; }
    const RankingOptionValues& inForce() const { return inForce_; }
    const ChangeMarks& marks() const { return marks_; }
    bool isQuery() const { return isQuery_; }
    bool hasResults() const { return hasResults_; }

    // ControlCanvi: something differs from the options in force.
    bool applyEnabled() const;
    // False once the contests of the categories changed under contest 7: closing then applies.
    bool cancelEnabled() const { return cancelEnabled_; }

    // --- The contest page ---
    // The contest option shown selected, 1 to 7.
    int shownContest() const { return shownContest_; }
    // A contest option clicked (or selected by the code). Leaving contest 7 asks first unless
    // the global contest is ticked or the question is to be skipped; false when the user kept 7.
    bool chooseContest(int contest);
    void setGlobalContest(bool on);
    // What the contest-per-category window did: picked contests (changed) and how it closed.
    void contestTableClosed(bool changed, ContestTableOutcome outcome);
    bool contestEnabled(int contest) const;
    bool contestPerCategoryEnabled() const;

    // --- The individual page ---
    void setBestIndividual(bool on);
    void setIndividualCount(int count);
    QStringList maximumDEntries() const; // "(Cap)", "5" ... "25"
    QStringList maximumEEntries() const; // "5" ... "25"
    int maximumDIndex() const;
    int maximumEIndex() const;
    void setMaximumD(int index);
    void setMaximumE(int index);
    bool maximumDEnabled() const { return !hasResults_; }
    bool maximumEEnabled() const;
    void setAddedApparatus(bool on);
    void setAddedCounts(bool individual, bool teams);
    bool addedApparatus() const { return addedOn_; }
    bool addedInIndividual() const { return addedIndividual_; }
    bool addedInTeams() const { return addedTeams_; }
    void setAddedName(const QString& name);
    void setAddedPicture(const QByteArray& picture);
    const QByteArray& addedPicture() const { return picture_; }
    bool bestIndividualEnabled() const { return !addedOn_; }

    // --- The team page ---
    // Gymnasts per team (0), competing (1), counted (2): the entries each list offers.
    QList<int> teamSizeEntries(int list) const;
    void setTeamSize(int list, int value);
    QList<int> teamScoreEntries() const;
    void setBestTeam(bool on);
    void setTeamScoreCount(int count);
    // A gymnast was left out of or put back into her team from here.
    void leftOutChanged();

    // --- The classification page ---
    void setRanksPerCategory(bool on);
    void setTieBreak(bool on);
    void setAgeGroup(bool on);
    void setEDeduction(bool on);
    bool ageGroupEnabled() const { return !hasResults_ && !chosen_.notaEDeduccio; }
    bool eDeductionEnabled() const { return !chosen_.ageFig; }
    void setQualification(bool on);
    enum class Count { Ind, IndMax, IndRes, Apa, ApaMax, ApaRes, Equip };
    void setQualificationCount(Count which, int value);
    void setGroupByClub(bool byClub);

    // --- The selection page ---
    const QStringList& categories() const { return categories_; }
    const QStringList& clubs() const { return clubs_; }
    int categoryIndex() const { return categories_.indexOf(category_); }
    int clubIndex() const { return clubs_.indexOf(club_); }
    const QString& category() const { return category_; }
    const QString& club() const { return club_; }
    int gymnastCount() const { return count_; }
    // "El total de gimnastes és : " and the count.
    QString countLabel() const;
    bool selectionEnabled() const { return selectionEnabled_; }
    // A category or a club chosen; a choice that selects nobody warns and goes back.
    void chooseCategory(const QString& entry);
    void chooseClub(const QString& entry);

    // --- Apply ---
    // The plan of an apply of the options as they stand.
    ApplyPlan plan() const;
    // Applies: one transaction on the file; on success the program-wide copies and selection
    // and the options in force follow; on failure nothing changes and the user is told.
    bool apply(ProgramState& state, const Progress& progress = {});

private:
    void loadSelection(ProgramState& state);
    void countSelection(bool category, bool warn);
    void refillTeamScores(int saved);

    OptionsWindow window_;
    bool loaded_ = false;
    bool isQuery_ = false;
    bool hasResults_ = false;
    bool codi2005_ = false;
    bool organizerRows_ = true;
    RankingOptionValues inForce_;
    RankingOptionValues chosen_;
    ChangeMarks marks_;
    int shownContest_ = 1;
    int appliedVaultMode_ = 1;
    bool skipQuestion_ = false;
    bool cancelEnabled_ = true;
    bool addedOn_ = false;
    bool addedIndividual_ = false;
    bool addedTeams_ = false;
    bool savedBestIndividual_ = false;
    QByteArray picture_;

    QStringList categories_;
    QStringList clubs_;
    QString category_;
    QString club_;
    QString filter_;
    int count_ = 0;
    bool selectionEnabled_ = true;
    QString appliedCategory_;
    QString appliedClub_;
    int language_ = 1;
};

} // namespace kta
