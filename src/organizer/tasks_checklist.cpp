/*
 * Keeps the organizer's checklist of 22 numbered tasks in three foldable sections, titled by tasks
 * 1, 13 and 16. The task number ties everything together: it picks the caption, the help line, the
 * window to open and the column of the "Tasques" table that holds the done mark. Done marks live
 * in the competition database, while the folded state of the sections lives in the settings.
 * Building the list reads both and leaves out the tasks of folded sections, so after a toggle or a
 * stored mark the list has to be built again to show it.
 */
#include "organizer/tasks_checklist.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/row_table.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "organizer/entry_texts.h"

namespace kta {

namespace {

const QString Section = QStringLiteral("LlistatCompe");

// A stored true means the section is unfolded, whatever the key's wording suggests. Numbers other
// than 1 and 13 fall to the network section's key, so pass a title task here, not a task inside a
// section.
const char* sectionKey(int titleTask)
{
    switch (titleTask) {
    case 1:
        return "OcultarAbansCompe";
    case 13:
        return "OcultarDespresCompe";
    default:
        return "OcultarXarxaCompe";
    }
}

// Maps a task to the title of its section: 2 to 12 give 1, 14 and 15 give 13, 17 to 22 give 16. A
// title maps to itself.
int titleOf(int task) { return task <= 12 ? 1 : task <= 15 ? 13 : 16; }

// Drops the first character of the text; an empty text stays empty.
QString withoutFirst(int number) { return Texts::get(number).mid(1); }

// The columns are named "1" to "22" in task order, so the zero-based column of a task is its
// number less one.
QStringList taskFields()
{
    QStringList f;
    for (int t = 1; t <= 22; ++t)
        f << QString::number(t);
    return f;
}

// "{double click} Direct access - "
QString direct()
{
    return Texts::get(text::DoubleClick) + QLatin1Char(' ') + Texts::get(text::DirectAccess) + QStringLiteral(" - ");
}

} // namespace

bool isSectionTitle(int task) { return task == 1 || task == 13 || task == 16; }

// A section with no stored setting counts as unfolded.
bool sectionUnfolded(int titleTask)
{
    const QString v = Settings::get(Section, QString::fromLatin1(sectionKey(titleTask)));
    return v.trimmed().isEmpty() || boolFromText(v);
}

// With nothing stored yet the section counts as unfolded, so the first toggle stores false and
// folds it.
void toggleSection(int titleTask)
{
    Settings::setBool(Section, QString::fromLatin1(sectionKey(titleTask)), !sectionUnfolded(titleTask));
}

QString taskText(int task)
{
    const int apparatus[] = {text::Vault, text::Bars, text::Beam, text::Floor};
    switch (task) {
    case 1:
        return Texts::get(text::BeforeCompetition).toUpper();
    case 2:
        return withoutFirst(text::CompetitionData);
    case 3:
        return withoutFirst(text::RankingOptions);
    case 4:
        return withoutFirst(text::SelectContest);
    case 5:
        return Texts::get(text::InscribeParticipants);
    case 6:
        return Texts::get(text::JudgesList);
    case 7:
        return Texts::get(text::TrainersList);
    case 8:
        return Texts::get(text::WorkingOrder);
    case 9:
        return Texts::get(text::PrintFormat);
    case 10:
        return withoutFirst(text::Withdraw);
    case 11:
        return Texts::get(text::RemoveFromOrder);
    case 12:
        return Texts::get(text::PrintCertificate);
    case 13:
        return Texts::get(text::AfterCompetition).toUpper();
    case 14:
        return Texts::get(text::VerifyResults);
    case 15:
        return withoutFirst(text::PrintMenu) + QLatin1Char(' ') + Texts::get(text::ClassificationWord);
    case 16:
        return Texts::get(text::Network).toUpper();
    case 17:
        return Texts::get(text::ConfigureControl);
    case 18:
        return Texts::get(text::ConfigureOthers);
    case 19:
    case 20:
    case 21:
    case 22:
        // Tasks 19 to 22 index the array from 0, so 21 gives index 2, the beam. Its order must
        // follow these task numbers.
        return Texts::get(text::ConfigureComputer) + QLatin1Char(' ') + Texts::get(text::Of) + QLatin1Char(' ') +
               Texts::get(apparatus[task - 19]).toUpper();
    default:
        return {};
    }
}

// Tasks 9 and 10 lack the direct access prefix because taskWindow gives them no window; keep the
// two functions in step.
QString taskHelp(int task)
{
    const QString expand = Texts::get(text::DoubleClick) + QLatin1Char(' ') + Texts::get(text::Expand);
    switch (task) {
    case 1:
    case 13:
    case 16:
        return expand;
    case 2:
        return direct() + Texts::get(text::HelpCompetitionData);
    case 3:
        return direct() + Texts::get(text::HelpTeams);
    case 4:
        return direct() + Texts::get(text::HelpContests);
    case 5:
        return direct() + Texts::get(text::HelpInscribe);
    case 6:
        return direct() + Texts::get(text::HelpJudges);
    case 7:
        return direct() + Texts::get(text::HelpTrainers);
    case 8:
        return direct() + Texts::get(text::HelpWorkingOrder);
    case 9:
        return Texts::get(text::HelpPrintFormats);
    case 10:
        return Texts::get(text::HelpWithdrawals) + QStringLiteral(" : ") + Texts::get(text::PrintCertificate) +
               QStringLiteral(" - ") + Texts::get(text::HelpWithdrawBack);
    case 11:
        return direct() + Texts::get(text::RemoveFromOrder) + QStringLiteral(" - ") + Texts::get(text::HelpOrderCheck);
    case 12:
        return direct() + Texts::get(text::HelpPrintOrder);
    case 14:
        return direct() + Texts::get(text::HelpVerify);
    case 15:
        return direct() + Texts::get(text::HelpClassification) + QStringLiteral(" - ") + Texts::get(text::HelpPrinter);
    case 17:
        return direct() + Texts::get(text::ConfigureControl) + QStringLiteral(" - ") + Texts::get(text::HelpInterval);
    case 18:
        return direct() + Texts::get(text::ConfigureOthers) + QStringLiteral(" - ") + Texts::get(text::HelpPermits);
    case 19:
        return direct() + Texts::get(text::HelpSharedFile);
    case 20:
        return direct() + Texts::get(text::HelpApparatusComputers);
    case 21:
        return direct() + Texts::get(text::HelpLockScores);
    case 22:
        return direct() + Texts::get(text::HelpDisplay);
    default:
        return {};
    }
}

std::vector<TaskEntry> OMPLIRLLISTATTASQUES(Database& competition)
{
    // Slot 0 stays unused so that the task number itself is the index.
    std::vector<bool> done(23, false);
    try {
        Transaction tx(competition);
        RowTable t = RowTable::read(competition, QStringLiteral("Tasques"), taskFields());
        // An empty table gets its single row here, with all 22 marks at zero, so building the list
        // can write to the database.
        if (t.size() == 0) {
            t.append();
            for (int c = 0; c < 22; ++c)
                t.set(0, c, 0);
            t.saveRow(competition, 0);
        }
        for (int c = 0; c < 22; ++c)
            done[static_cast<size_t>(c + 1)] = t.value(0, c).toLongLong() != 0;
        tx.commit();
    } catch (const DbError&) {
        // every task shows as not done
        reportFailure(QStringLiteral("OMPLIRLLISTATTASQUES"), FailureReport::LogOnly);
    }
    // Writes out the default for sections never folded or unfolded. It does not change what is
    // shown, since an empty setting already reads as unfolded.
    for (int title : {1, 13, 16})
        if (Settings::get(Section, QString::fromLatin1(sectionKey(title))).trimmed().isEmpty())
            Settings::setBool(Section, QString::fromLatin1(sectionKey(title)), true);

    std::vector<TaskEntry> entries;
    for (int task = 1; task <= 22; ++task) {
        // Titles pass even when their section is folded, otherwise nothing would be left to unfold
        // it with.
        if (!isSectionTitle(task) && !sectionUnfolded(titleOf(task)))
            continue;
        TaskEntry e;
        // With folded sections a list position no longer tells the task: with the first section
        // folded, the second entry is task 13. Callers need this number.
        e.task = task;
        e.title = isSectionTitle(task);
        e.text = (e.title ? QString() : QStringLiteral("\t")) + taskText(task);
        e.done = done[static_cast<size_t>(task)];
        entries.push_back(e);
    }
    return entries;
}

// Returns false for a number outside 1 to 22 and for a database error, which is logged; in both
// cases no change is announced. Title tasks are accepted too, as they have columns of their own.
bool storeTaskDone(Database& competition, int task, bool done)
{
    if (task < 1 || task > 22)
        return false;
    try {
        Transaction tx(competition);
        RowTable t = RowTable::read(competition, QStringLiteral("Tasques"), taskFields());
        if (t.size() == 0)
            t.append();
        // Task 13, for example, goes to column 12.
        t.set(0, task - 1, done ? 1 : 0);
        t.saveRow(competition, 0);
        tx.commit();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("storeTaskDone"), FailureReport::LogOnly);
        return false;
    }
    // Announced only after the commit, so that a listener rereading the table finds the new mark.
    TableChanges::notify(competition, QStringLiteral("Tasques"));
    return true;
}

// Several tasks share a window, such as 3 and 4 or 17 to 22, so the result alone does not identify
// the task. Section means folding or unfolding instead of opening a window; 9, 10 and unknown
// numbers give None.
TaskWindow taskWindow(int task)
{
    switch (task) {
    case 1:
    case 13:
    case 16:
        return TaskWindow::Section;
    case 2:
        return TaskWindow::CompetitionData;
    case 3:
    case 4:
        return TaskWindow::RankingOptions;
    case 5:
        return TaskWindow::MasterLists;
    case 6:
        return TaskWindow::Judges;
    case 7:
        return TaskWindow::Coaches;
    case 8:
    case 11:
        return TaskWindow::OrderOfPassage;
    case 12:
    case 15:
        return TaskWindow::Print;
    case 14:
        return TaskWindow::ResultCheck;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        return TaskWindow::OrganizerOptions;
    default:
        return TaskWindow::None;
    }
}

} // namespace kta
