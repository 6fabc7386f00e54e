#include "rankviews/options_form.h"

#include "input/beep.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/texts.h"
#include "rankviews/rankviews_texts.h"
#include "rankviews/selection_page.h"

#include <QApplication>

namespace kta {

namespace {

std::unique_ptr<Database> masterListsIfAny(const ProgramState& s)
{
    try {
        return openMasterLists(s, FileAccess::ReadOnly);
    } catch (const DbError&) {
        return nullptr; // no master lists: no category groups
    }
}

QString windowCaption() { return Texts::get(rankText::RankingOptions).mid(1); }

} // namespace

RankingOptionsForm::RankingOptionsForm(OptionsWindow window) : window_(window) {}

void RankingOptionsForm::LoadOpcions(ProgramState& s, bool organizerRows)
{
    language_ = s.IdiomaActual;
    isQuery_ = s.EsFitxerConsulta == 1;
    codi2005_ = s.OpcioCodi2005;
    organizerRows_ = organizerRows;
    if (s.OpcioNumNotesIndividual == 0)
        s.OpcioNumNotesIndividual = 3;

    auto db = openCompetition(s);
    hasResults_ = valWhole<int>(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE trim(Total) <> ''"))
                                    .toString()) > 0;
    inForce_ = readRankingOptions(*db, s);
    chosen_ = inForce_;
    marks_ = {};
    skipQuestion_ = false;
    cancelEnabled_ = true;
    appliedVaultMode_ = s.ModeSalt >= 1 && s.ModeSalt <= 4 ? s.ModeSalt : vaultModeOf(inForce_.contest);
    addedOn_ = inForce_.valorApaAfa > 0;
    addedIndividual_ = inForce_.valorApaAfa == 2 || inForce_.valorApaAfa == 4;
    addedTeams_ = inForce_.valorApaAfa == 3 || inForce_.valorApaAfa == 4;
    savedBestIndividual_ = inForce_.selNotesIndividual;
    picture_.clear();
    if (!isQuery_ && db->hasColumn(QStringLiteral("Dades"), QStringLiteral("LogoApaAfa")))
        picture_ = db->scalar(QStringLiteral("SELECT LogoApaAfa FROM Dades ORDER BY ") + Database::storedOrder() + QStringLiteral(" LIMIT 1")).toByteArray();
    db.reset();

    if (window_ == OptionsWindow::Full)
        loadSelection(s);

    // A contest that cannot be shown is shown as contest 1, without counting as a change.
    shownContest_ = inForce_.contest >= 1 && inForce_.contest <= 7 ? inForce_.contest : 1;
    if (shownContest_ == 7 && !contestPerCategoryEnabled())
        shownContest_ = 1;
    loaded_ = true;
}

void RankingOptionsForm::loadSelection(ProgramState& s)
{
    auto db = openCompetition(s);
    auto general = masterListsIfAny(s);
    clubs_ = clubEntries(*db, language_);
    categories_ = categoryEntries(*db, general.get(), language_);
    if (!clubs_.contains(s.ClubSeleccionat))
        s.ClubSeleccionat = clubs_.first();
    if (!categories_.contains(s.CategoriaSeleccionada))
        s.CategoriaSeleccionada = categories_.first();
    club_ = appliedClub_ = s.ClubSeleccionat;
    category_ = appliedCategory_ = s.CategoriaSeleccionada;
    filter_ = s.FiltreSeleccio;
    selectionEnabled_ = true;
    countSelection(true, false);
    if (count_ == 0) {
        s.NombreRanquin = 0;
        // A stored choice that no longer selects anybody stays open to another choice while the
        // competition has gymnasts; only a competition without gymnasts has nothing to choose.
        const QString all = Texts::get(rankText::AllCategories);
        const QString allClubs = Texts::get(rankText::AllClubs);
        try {
            selectionEnabled_ = selectGymnasts(*db, general.get(), all, allClubs, language_).count > 0;
        } catch (const DbError&) {
            selectionEnabled_ = false;
        }
    }
}

void RankingOptionsForm::countSelection(bool categoryChange, bool warn)
{
    const ProgramState& s = state();
    try {
        auto db = openCompetition(s, FileAccess::ReadOnly);
        auto general = masterListsIfAny(s);
        PageSelection found = selectGymnasts(*db, general.get(), category_, club_, language_);
        if (found.count > 0 || !warn) {
            count_ = found.count;
            filter_ = found.selection.text();
            return;
        }
        // Nobody in the choice: warn once and go back.
        Prompter::current().warning(Texts::get(rankText::ControlOf) + QLatin1Char(' ') + windowCaption(),
                                    emptySelectionWarning(category_, club_, language_));
        if (categoryChange)
            category_ = category_ != appliedCategory_ ? appliedCategory_ : Texts::get(rankText::AllCategories);
        else
            club_ = appliedClub_;
        found = selectGymnasts(*db, general.get(), category_, club_, language_);
        count_ = found.count;
        filter_ = found.selection.text();
    } catch (const DbError&) {
        count_ = 0;
    }
}

QString RankingOptionsForm::countLabel() const
{
    return Texts::get(rankText::TotalGymnasts) + QString::number(count_);
}

void RankingOptionsForm::chooseCategory(const QString& entry)
{
    if (!categories_.contains(entry))
        return;
    category_ = entry;
    countSelection(true, true);
}

void RankingOptionsForm::chooseClub(const QString& entry)
{
    if (!clubs_.contains(entry))
        return;
    club_ = entry;
    countSelection(false, true);
}

bool RankingOptionsForm::applyEnabled() const
{
    ChangeMarks marks = marks_;
    const bool selection =
        window_ == OptionsWindow::Full && (category_ != appliedCategory_ || club_ != appliedClub_);
    return selection || ControlCanvi(inForce_, chosen_, marks, window_);
}

// --- Contest ---

bool RankingOptionsForm::chooseContest(int contest)
{
    if (contest < 1 || contest > 7 || contest == shownContest_)
        return true;
    if (shownContest_ == 7 && !skipQuestion_ && !chosen_.globalConcurs) {
        const QString text = Texts::get(rankText::SeveralContests) + QStringLiteral("\t\n\n") +
                             Texts::get(rankText::SureChangeContest);
        if (Prompter::current().warningYesNo(Texts::get(rankText::ContestControl), text, Answer::No) != Answer::Yes)
            return false;
    }
    skipQuestion_ = false;
    shownContest_ = contest;
    chosen_.contest = contest;
    marks_.contestChosen = true;
    if (contest == 7 && window_ == OptionsWindow::Full && !chosen_.ranquinCat)
        chosen_.ranquinCat = true; // a contest per category needs ranks per category
    return true;
}

void RankingOptionsForm::setGlobalContest(bool on)
{
    chosen_.globalConcurs = on;
    if (on)
        chooseContest(1); // ranking on the first vault allows only contest 1
}

bool RankingOptionsForm::contestEnabled(int contest) const
{
    if (contest == 7)
        return false; // chosen only through the contests per category
    return !chosen_.globalConcurs || contest == 1;
}

bool RankingOptionsForm::contestPerCategoryEnabled() const
{
    if (chosen_.globalConcurs)
        return false;
    if (window_ == OptionsWindow::Reduced)
        return organizerRows_;
    return categories_.size() > 1;
}

void RankingOptionsForm::contestTableClosed(bool changed, ContestTableOutcome outcome)
{
    // The stored vault results follow the categories' contests (contest 7 in force), or a change
    // of them is pending: as the categories' window opened, and now that it has closed.
    const bool rulesInPlayAtOpen = vaultModeOf(inForce_.contest) == 4 || marks_.contestTableChanged;
    if (changed)
        marks_.contestTableChanged = true;
    const bool rulesInPlay = vaultModeOf(inForce_.contest) == 4 || marks_.contestTableChanged;
    switch (outcome) {
    case ContestTableOutcome::Unchanged:
        break;
    case ContestTableOutcome::AllAssigned:
        if (inForce_.contest == 7 && marks_.contestTableChanged)
            cancelEnabled_ = false;
        chooseContest(7);
        break;
    case ContestTableOutcome::Cleared:
        if (inForce_.contest == 7)
            cancelEnabled_ = false;
        // Only a contest per category already in play goes back to contest 1: the contests
        // picked in the window just closed and given up again leave the contest chosen.
        if (rulesInPlayAtOpen) {
            skipQuestion_ = true;
            chooseContest(1);
            marks_.contestTableChanged = true;
        }
        break;
    case ContestTableOutcome::NoneAssigned:
        if (inForce_.contest == 7)
            cancelEnabled_ = false;
        if (rulesInPlay) {
            chooseContest(1);
            marks_.contestTableChanged = true;
        }
        break;
    }
}

// --- Individual ---

void RankingOptionsForm::setBestIndividual(bool on) { chosen_.selNotesIndividual = on; }

void RankingOptionsForm::setIndividualCount(int count) { chosen_.numNotesIndividual = std::clamp(count, 1, 3); }

QStringList RankingOptionsForm::maximumDEntries() const
{
    QStringList out{Texts::get(rankText::None)};
    for (int v = 5; v <= 25; ++v)
        out << QString::number(v);
    return out;
}

QStringList RankingOptionsForm::maximumEEntries() const
{
    QStringList out;
    for (int v = 5; v <= 25; ++v)
        out << QString::number(v);
    return out;
}

int RankingOptionsForm::maximumDIndex() const
{
    const double d = chosen_.notaMaximaD;
    return d >= 5 && d <= 25 && d == static_cast<int>(d) ? static_cast<int>(d) - 4 : 0;
}

int RankingOptionsForm::maximumEIndex() const
{
    const double e = chosen_.notaMaximaE;
    return e >= 5 && e <= 25 && e == static_cast<int>(e) ? static_cast<int>(e) - 5 : 0;
}

void RankingOptionsForm::setMaximumD(int index)
{
    if (index < 0 || index > 21)
        return;
    chosen_.notaMaximaD = index == 0 ? 0 : index + 4;
}

void RankingOptionsForm::setMaximumE(int index)
{
    if (index < 0 || index > 20)
        return;
    chosen_.notaMaximaE = index + 5;
}

bool RankingOptionsForm::maximumEEnabled() const
{
    if (hasResults_)
        return false;
    return window_ == OptionsWindow::Full ? !chosen_.ageFig : !inForce_.ageFig;
}

void RankingOptionsForm::setAddedApparatus(bool on)
{
    if (on == addedOn_)
        return;
    addedOn_ = on;
    if (on) {
        // The added apparatus and the best-N all-around exclude each other.
        savedBestIndividual_ = chosen_.selNotesIndividual;
        chosen_.selNotesIndividual = false;
        setAddedCounts(addedIndividual_, addedTeams_);
    } else {
        chosen_.selNotesIndividual = savedBestIndividual_;
        chosen_.valorApaAfa = 0;
    }
}

void RankingOptionsForm::setAddedCounts(bool individual, bool teams)
{
    addedIndividual_ = individual;
    addedTeams_ = teams;
    if (addedOn_)
        chosen_.valorApaAfa = individual ? (teams ? 4 : 2) : (teams ? 3 : 1);
}

void RankingOptionsForm::setAddedName(const QString& name) { chosen_.nomApaAfa = name.left(13); }

void RankingOptionsForm::setAddedPicture(const QByteArray& picture)
{
    picture_ = picture;
    marks_.pictureChanged = true;
}

// --- Teams ---

QList<int> RankingOptionsForm::teamSizeEntries(int list) const
{
    int low = 1, high = 10;
    switch (list) {
    case 0: low = chosen_.numPar; break;
    case 1: low = chosen_.numNt; high = chosen_.numGm; break;
    default: high = chosen_.numPar; break;
    }
    QList<int> out;
    for (int v = low; v <= high; ++v)
        out << v;
    return out;
}

void RankingOptionsForm::setTeamSize(int list, int value)
{
    switch (list) {
    case 0: chosen_.numGm = std::clamp(value, chosen_.numPar, 10); break;
    case 1: chosen_.numPar = std::clamp(value, chosen_.numNt, chosen_.numGm); break;
    default:
        chosen_.numNt = std::clamp(value, 1, chosen_.numPar);
        refillTeamScores(chosen_.numNotesEquips);
        break;
    }
}

void RankingOptionsForm::refillTeamScores(int saved)
{
    const int entries = 4 * chosen_.numNt - 1;
    if (saved >= entries)
        chosen_.numNotesEquips = entries;
    else if (entries < inForce_.numNotesEquips)
        chosen_.numNotesEquips = saved;
    else
        chosen_.numNotesEquips = inForce_.numNotesEquips;
}

QList<int> RankingOptionsForm::teamScoreEntries() const
{
    QList<int> out;
    for (int v = 1; v <= 4 * chosen_.numNt - 1; ++v)
        out << v;
    return out;
}

void RankingOptionsForm::setBestTeam(bool on) { chosen_.selNotesEquips = on; }

void RankingOptionsForm::setTeamScoreCount(int count)
{
    chosen_.numNotesEquips = std::clamp(count, 1, 4 * chosen_.numNt - 1);
}

void RankingOptionsForm::leftOutChanged() { marks_.leftOutChanged = true; }

// --- Classification ---

void RankingOptionsForm::setRanksPerCategory(bool on)
{
    const QString shown = category_;
    chosen_.ranquinCat = on;
    if (window_ == OptionsWindow::Full && selectionEnabled_) {
        QString entry = categories_.value(0);
        if (on) {
            const QString all = Texts::get(rankText::AllCategories);
            if (appliedCategory_ != all && categories_.contains(appliedCategory_))
                entry = appliedCategory_;
            else if (categories_.size() > 1)
                entry = categories_.value(1);
        }
        if (entry != category_)
            chooseCategory(entry);
    }
    // Leaving the contests per category asks first; kept, they keep the ranks per category, and
    // the category list goes back to the entry it showed: No changes nothing.
    if (!on && shownContest_ == 7 && !chooseContest(1)) {
        chosen_.ranquinCat = true;
        if (category_ != shown)
            chooseCategory(shown);
    }
}

void RankingOptionsForm::setTieBreak(bool on) { chosen_.desempat = on; }

void RankingOptionsForm::setAgeGroup(bool on)
{
    chosen_.ageFig = on;
    if (on) {
        // The Age Group rule and the E deduction never hold together; its maximum E stays.
        chosen_.notaEDeduccio = false;
        chosen_.notaMaximaE = inForce_.notaMaximaE;
    }
}

void RankingOptionsForm::setEDeduction(bool on)
{
    chosen_.notaEDeduccio = on;
    if (on)
        chosen_.ageFig = false;
}

void RankingOptionsForm::setQualification(bool on) { chosen_.qualificacio = on; }

void RankingOptionsForm::setQualificationCount(Count which, int value)
{
    switch (which) {
    case Count::Ind: chosen_.qInd = std::clamp(value, 1, 50); break;
    case Count::IndMax: chosen_.qIndMax = std::clamp(value, 0, 9); break;
    case Count::IndRes: chosen_.qIndRes = std::clamp(value, 0, 9); break;
    case Count::Apa: chosen_.qApa = std::clamp(value, 1, 50); break;
    case Count::ApaMax: chosen_.qApaMax = std::clamp(value, 0, 9); break;
    case Count::ApaRes: chosen_.qApaRes = std::clamp(value, 0, 9); break;
    case Count::Equip: chosen_.qEquip = std::clamp(value, 1, 50); break;
    }
}

void RankingOptionsForm::setGroupByClub(bool byClub) { chosen_.qAgrupar = byClub; }

// --- Apply ---

ApplyPlan RankingOptionsForm::plan() const
{
    ApplyContext context;
    context.window = window_;
    context.appliedVaultMode = appliedVaultMode_;
    context.contestTableChanged = marks_.contestTableChanged;
    context.pictureChanged = marks_.pictureChanged;
    context.isQuery = isQuery_;
    return planApply(inForce_, chosen_, context);
}

bool RankingOptionsForm::apply(ProgramState& s, const Progress& progress)
{
    const ApplyPlan p = plan();
    try {
        auto db = openCompetition(s);
        executeApply(*db, p, inForce_, chosen_, codi2005_, picture_, progress);
    } catch (const ApplyRefused& refused) {
        beep();
        beep();
        Prompter::current().error(Texts::get(refused.title), refused.text);
        return false;
    } catch (const DbError& e) {
        Prompter::current().error(windowCaption(), Texts::join({Texts::get(rankText::ApplyFailed), e.message()}));
        return false;
    }
    // Written: the program-wide copies and the record of the options in force follow.
    copyToState(chosen_, p, window_, s);
    if (p.writeQualificationDefaults)
        writeQualificationDefaults(chosen_);
    if (p.ranks)
        s.CanviResultats = 0;
    if (window_ == OptionsWindow::Full) {
        s.CategoriaSeleccionada = appliedCategory_ = category_;
        s.ClubSeleccionat = appliedClub_ = club_;
        s.FiltreSeleccio = filter_;
        s.NombreRanquin = count_;
    }
    inForce_ = chosen_;
    marks_ = {};
    appliedVaultMode_ = p.modeSalt;
    cancelEnabled_ = true;
    return true;
}

} // namespace kta
