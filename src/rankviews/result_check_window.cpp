/*
 * Runs the result check while the dialog is being built and shows who is missing on each
 * apparatus. The constructor makes the controls and then calls runCheck, which works out a plan
 * without writing, asks about results to be removed, applies the check and fills the lists from
 * the plan that was applied. From then on plan_ feeds the two hidden labels, the lists, the jump
 * and the counters. Closing ends in done, which recalculates the individual ranks and adds to the
 * correction counters, but only if the check was written.
 */
#include "rankviews/result_check_window.h"
#include "input/list_choice.h"
#include "input/dialog_keys.h"

#include "app/main_window_port.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/units.h"
#include "ranking/individual_ranks.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kta {

namespace {

// Where the controls stand, in twips.
struct Place {
    int left, top, width, height;
};
// The index is shared with lists and plan_.missing: entry 0 is the vault, entry 3 the floor.
constexpr std::array<Place, 4> ListPlace{{{270, 270, 8025, 1035},
                                          {270, 1980, 8025, 1035},
                                          {270, 3690, 8025, 1035},
                                          {240, 5400, 8025, 1035}}};

QRect toPixels(const Place& p)
{
    return {twipsToPixels(p.left), twipsToPixels(p.top), twipsToPixels(p.width), twipsToPixels(p.height)};
}

// A few of the removals, to show in the question.
QString removalLines(const std::vector<ResultChange>& removals)
{
    QStringList lines;
    // Fifteen removals give twelve lines and a closing "..."; exactly twelve give no "...".
    const size_t shown = std::min<size_t>(removals.size(), 12);
    for (size_t i = 0; i < shown; ++i) {
        const ResultChange& r = removals[i];
        // The caption and the stored result go in with one arg call, so a percent sign inside
        // either is not taken for a place marker.
        lines << QStringLiteral("%1  %2  %3").arg(r.dorsal).arg(resultCaption(r.field), r.before.value_or(QString()));
    }
    if (removals.size() > shown)
        lines << QStringLiteral("...");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

VeriRest::VeriRest(QWidget* parent, CheckOpener opener) : QDialog(parent)
{
    setObjectName(QStringLiteral("VeriRest"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(withoutAccessKey(QStringLiteral("&") + Texts::get(rankText::VerifyResults)));
    setFixedSize(twipsToPixels(8580 - 120), twipsToPixels(7710 - 400));
    for (size_t a = 0; a < lists.size(); ++a) {
        lists[a] = new QListWidget(this);
        lists[a]->setObjectName(QStringLiteral("List%1").arg(a + 1));
        lists[a]->setGeometry(toPixels(ListPlace[a]));
        // A double click on a missing gymnast goes to her. Enter in a list presses the default
        // button, which only closes the window: the focus starts on a missing gymnast's line, and
        // an operator closing the check by Enter must find the organizer where she left it.
        onConfirmWhere(
            lists[a], [this, a](const QModelIndex& index) { return jump(static_cast<int>(a), index.row()); }, {});
    }
    BtSortir = new QPushButton(Texts::get(rankText::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    nameDefaultButton(BtSortir);
    BtSortir->setGeometry(toPixels({6720, 7080 - 400, 1275, 375}));
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    placeDialog(this);
    // Must come last: runCheck writes into the labels and lists made above.
    runCheck(opener);
}

void VeriRest::runCheck(CheckOpener opener)
{
    const BusyCursor busy;
    const ProgramState& s = state();
    try {
        auto db = openCompetition(s);
        const CheckSettings settings =
            opener == CheckOpener::MainWindow ? CheckSettings::fromFile(*db, s) : CheckSettings::fromState(s);
        bool remove = true;
        // The preview asks for the removals so that they can be counted and listed; with no
        // removals there is no question and remove stays true.
        const CheckPlan preview = planResultCheck(*db, settings, true);
        const std::vector<ResultChange> removals = preview.removals();
        if (!removals.empty()) {
            // The busy cursor is lifted only for this block, so the operator answers with the
            // normal one and the writing below shows it again.
            const BusyCursor::Pause asking;
            const QString text = Texts::get(rankText::ResultsWithoutScore) + QLatin1Char('\n') +
                                 removalLines(removals) + QStringLiteral("\t\n\n") +
                                 Texts::get(rankText::RemoveResultsQuestion);
            // Any answer but Yes keeps the results; the rest of the check is still written.
            remove = Prompter::current().yesNo(windowTitle(), text, Answer::No) == Answer::Yes;
        }
        // The check is worked out again with the answer given, so plan_ holds what was written and
        // not the preview.
        plan_ = applyResultCheck(*db, settings, remove);
        // Reached only when the writing did not throw; done relies on it before touching ranks and
        // counters.
        checked_ = true;
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::CheckFailed), e.message()}));
        // After a failure the counts fall back to those of an empty plan, and each list gets its
        // information line.
        plan_ = CheckPlan{};
        for (int a = 0; a < 4; ++a) {
            plan_.missing[static_cast<size_t>(a)].lines << noneMissingLine(a + 1, false);
            // Lines and numbers must stay the same length, as jump finds the number by the line's
            // position. The 0 marks a line that leads to no gymnast.
            plan_.missing[static_cast<size_t>(a)].numbers << 0;
        }
    }
    Label1->setText(QString::number(plan_.corrections()));
    Label2->setText(QString::number(plan_.vaultCorrections()));
    fillLists();
}

void VeriRest::fillLists()
{
    for (size_t a = 0; a < lists.size(); ++a) {
        const MissingList& m = plan_.missing[a];
        QListWidget* list = lists[a];
        list->clear();
        list->addItems(m.lines);
        if (m.greyed) {
            QPalette p = list->palette();
            p.setColor(QPalette::Base, palette().color(QPalette::Button));
            list->setPalette(p);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
}

// The columns do not follow from the apparatus by adding a constant: 1 gives "6" but 2 gives "8".
// An apparatus outside 1 to 4 gives an empty text.
QString VeriRest::organizerColumn(int aparell)
{
    switch (aparell) {
    case 1: return QStringLiteral("6");
    case 2: return QStringLiteral("8");
    case 3: return QStringLiteral("9");
    case 4: return QStringLiteral("10");
    default: return {};
    }
}

bool VeriRest::jump(int list, int line)
{
    if (list < 0 || list > 3)
        return false;
    const MissingList& m = plan_.missing[static_cast<size_t>(list)];
    if (line < 0 || line >= m.numbers.size() || m.numbers[line] == 0)
        return false; // the information line of a list without missing gymnasts
    // Both values are set before accept, which runs done and ends the dialog; the caller reads
    // them afterwards. A line of list 2 gives apparatus 3.
    jumpNumber_ = m.numbers[line];
    jumpApparatus_ = list + 1;
    accept();
    return true;
}

void VeriRest::done(int result)
{
    // The closing work runs once even if done is entered again, for instance while an error
    // message is open; a second pass would add the same corrections to the counters twice.
    if (!closing_) {
        closing_ = true;
        const BusyCursor busy;
        if (MainWindowPort* main = MainWindowPort::current())
            main->RefrescarLlistats = 1;
        if (checked_) {
            // The ranks follow whatever the check changed.
            const RankingResult r = CrearRanquinIndividual(state());
            // A failure here is only reported: the check itself is already stored, so its
            // corrections are still counted and the window still closes.
            if (!r.ok)
                Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), r.error}));
            addToCorrectionCounters(plan_.corrections(), plan_.vaultCorrections());
        }
    }
    QDialog::done(result);
}

} // namespace kta
