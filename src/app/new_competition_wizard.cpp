/*
 * Runs the modal dialog that gathers the data of a new competition on six stacked pages and hands
 * them to DESARCOMPETICIO as one request. showNewCompetitionWizard builds the Form5, chains the
 * main window's refresh onto the creation service and afterwards tells the main window what to
 * open. The Form5 constructor needs its order: build() makes the widgets, Strings() finds many of
 * them by object name, loadDefaults() fills them from the template database and the stored
 * preferences, and showPage() starts at page 0. next() and back() walk the pages, and a chosen
 * source competition shortens the walk from page 1 straight to page 5. The ProgramState belongs to
 * the caller; its title and ObrirPerCopiar are changed while the dialog is open and settled in
 * closingSteps().
 */
#include "new_competition_wizard.h"

#include "app/app_texts.h"
#include "app/census.h"
#include "app/copy_options_dialog.h"
#include "input/click_passes_focus.h"
#include "input/dialog_keys.h"
#include "app/main_window_port.h"
#include "app/open_dialog.h"
#include "app/open_file.h"
#include "app/shell_hooks.h"
#include "input/typed_ahead.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/failure_guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kta {

namespace {

// The section name under which the settings are stored. Its spelling is part of the stored keys,
// so another spelling would no longer find the values already saved.
const QString Preferencies = QStringLiteral("Preferencies");

// Drops the first character whatever it is, so it suits only texts known to begin with one that
// must not be shown. An empty text stays empty.
QString withoutFirst(const QString& text) { return text.mid(1); }

// Reads the entry shown, not its position. A text that is no number, or a box without a selection,
// gives 0.
int number(const QComboBox* box) { return box->currentText().toInt(); }

// A stored list position, when the list has it.
void setPosition(QComboBox* box, const QString& key, int whenEmpty)
{
    // The raw text is read first because a missing value and a stored 0 must be told apart: only
    // the missing one takes whenEmpty.
    const QString stored = Settings::get(Preferencies, key);
    const int position = stored.isEmpty() ? whenEmpty : Settings::getInt(Preferencies, key);
    // A position outside the list leaves the selection as it was, so the box must be filled before
    // this is called.
    if (position >= 0 && position < box->count())
        box->setCurrentIndex(position);
}

// Ticks the box from the stored flag, or from whenEmpty when nothing is stored. A change of the
// tick emits toggled, so the slots connected in build() run during loading too.
void setTicked(QCheckBox* box, const QString& key, bool whenEmpty)
{
    const QString stored = Settings::get(Preferencies, key);
    box->setChecked(stored.isEmpty() ? whenEmpty : Settings::getBool(Preferencies, key));
}

// The stored form of a tick. An unticked box is written as "0" and not as an empty text, which
// setTicked() would take for "nothing stored".
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The object name matters beyond styling: Strings() looks up several of these headings by it to
// set their text.
QLabel* heading(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QFrame* line(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// Removes the characters that the validator of TxTitol also keeps out. The two sets have to stay
// equal, or a title could pass one and not the other.
QString filteredTitle(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!QStringLiteral("'\"\\/?:*<>|").contains(c))
            out += c;
    return out;
}

// Returns the message to show when a new competition cannot be put at path, or nullopt when it
// can. The title is written only on a refusal and may be null. The reserved name is tested first,
// so a path that is both reserved and present gets that message.
std::optional<QString> refusedLocation(const QString& path, QString* title)
{
    const QString name = QFileInfo(path).fileName().toUpper();
    if (isReservedName(path)) {
        if (title)
            *title = Texts::get(appText::ControlCreateCompetition);
        return name + QStringLiteral(" : ") + Texts::get(appText::ReservedName);
    }
    // True for a folder of that name as well as for a file. Anything already there is refused, so
    // the wizard never offers to overwrite it.
    if (QFileInfo::exists(path)) {
        if (title)
            *title = Texts::get(appText::ControlCreateCompetition);
        return Texts::get(appText::TheCompetition) + QLatin1Char(' ') + name + Texts::get(appText::AlreadyExists);
    }
    return std::nullopt;
}

// Picks the number of best team scores after the number of possible entries has changed. With 7
// entries a previous 9 becomes 7. With 15 entries, a previous 11 and a template value of 8, the
// result is 8: the template wins over the previous number whenever it fits. Only when it does not
// fit is the previous number kept.
int bestTeamScoresChoice(int previous, int entries, int templateValue)
{
    if (previous >= entries)
        return entries;
    if (templateValue >= 1 && templateValue <= entries)
        return templateValue;
    return previous;
}

// Gives exactly six names, one for each contest button. They come from the master lists in stored
// order, or from the program's texts when the lists cannot supply all six.
QStringList contestNames(const QString& password)
{
    QStringList names;
    if (QFileInfo::exists(masterListsPath())) {
        try {
            auto db = openMasterLists(password, FileAccess::ReadOnly);
            if (db->hasTable(QStringLiteral("Concurs")))
                for (const Row& row : db->select(QStringLiteral("SELECT * FROM Concurs ORDER BY ") + Database::storedOrder()))
                    names << row.text(QStringLiteral("Concurs"));
        } catch (const DbError&) {
            // The failure may come after some rows were read. Dropping them leads to the built-in
            // names below instead of a list cut short.
            names.clear();
        }
    }
    // It is all or nothing: with four stored names none of them is used, and a seventh or later
    // one is ignored.
    if (names.size() >= 6)
        return names.mid(0, 6);
    const QString b1 = Texts::get(appText::Contest);
    // In language 3 the word for "modified" stands before the noun, in the others after it.
    const QString b2 = Texts::language() == 3 ? Texts::get(appText::Modified) + QLatin1Char(' ') + b1
                                              : b1 + QLatin1Char(' ') + Texts::get(appText::Modified);
    return {b1 + QStringLiteral(" I"), b1 + QStringLiteral(" II"), b1 + QStringLiteral(" III"),
            b1 + QStringLiteral(" IV"), b2 + QStringLiteral(" I"), b2 + QStringLiteral(" II")};
}

// Shows the wizard and passes its outcome to the main window. Without a main window the
// competition can still be created; just the refresh and the follow-up are left out.
void showNewCompetitionWizard(QWidget* parent)
{
    MainWindowPort* main = MainWindowPort::current();
    if (main)
        main->TancarFormularis(); // the wizard reads the team defaults as the preferences do, which close them
    Form5 wizard(state(), parent);
    // The capture copies the service's earlier callback before the assignment replaces it, so the
    // earlier one still runs, and runs first. The callback is carried out as part of the creation,
    // while the wizard is still open.
    wizard.services.afterCreated = [main, before = wizard.services.afterCreated](ProgramState& s) {
        if (before)
            before(s);
        ComptarJutgesses(s);
        if (main) {
            main->ActualitzarFitxersRecents();
            main->ControlRegistresBtnMnuInsert();
        }
        // Each hook may be unset and is tested before its call. The reload is asked for only when
        // the ranking options report that they are loaded.
        const ShellHooks& hooks = shellHooks();
        if (hooks.rankingOptionsLoaded && hooks.rankingOptionsLoaded() && hooks.rankingOptionsReload)
            hooks.rankingOptionsReload();
    };
    // This replaces the folder the constructor took from the settings, so it has to come after the
    // construction and before exec().
    if (main && !main->competitionFolder().isEmpty())
        wizard.dialogFolder = main->competitionFolder();
    const int result = wizard.exec();
    // Handed back after a cancelled wizard too, so a folder picked before cancelling is
    // remembered.
    if (main)
        main->setCompetitionFolder(wizard.dialogFolder);
    if (result != QDialog::Accepted || !main)
        return;
    // The main window opens what the last page asked at its next activation.
    if (wizard.afterCreation() == AfterCreation::Organitzador)
        main->Tag = MainWindowPort::TagWord::Organitzador;
    else if (wizard.afterCreation() == AfterCreation::LlistatsGenerals)
        main->Tag = MainWindowPort::TagWord::LlistatsGenerals;
    // The word is obeyed by the main window's activation, which runs now: a desktop need not
    // activate the main window again when the wizard closes, and one that does answers later,
    // once the window asked for is open (the organizer then stays, see Form2::closeIfLeft). Not
    // deferred either: keys typed after Finish would be read before it.
    if (main->Tag != MainWindowPort::TagWord::None)
        main->activate();
}

// Sets the dialog up completely before it is shown, including the default choosers for the
// location and the source. A caller may replace chooseLocation and chooseSource afterwards.
Form5::Form5(ProgramState& s, QWidget* parent) : ClosingDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    build();
    Strings();
    form20_ = new Form20(this);
    // The title is kept aside before it is cleared. closingSteps() puts it back when no new
    // competition takes its place.
    titleAtLoad_ = s_.TitolCompeticio;
    s_.TitolCompeticio.clear();
    // Stays 1 as long as the wizard is open; closingSteps() sets it back to 0.
    s_.ObrirPerCopiar = 1;
    DireTxRelacio.clear();
    BtOpcions->hide();
    // Comes after build() and Strings(), since it needs the boxes to exist, and before showPage(),
    // so that the first page appears with its final state.
    loadDefaults();
    showPage(0);
    fixDialogSize(this, QSize(640, 440));
    placeDialog(this);

    dialogFolder = Settings::get(Preferencies, QStringLiteral("Competicio"));
    if (dialogFolder.isEmpty())
        dialogFolder = Paths::userFolder();
    // Remembers the answer as the next starting point, even when pickLocation() then refuses the
    // name. A cancelled dialog returns an empty text and leaves dialogFolder alone.
    chooseLocation = [this](QWidget* parent, const QString& proposed) {
        const QString chosen = chooseSaveFile(parent, Texts::get(appText::SaveCompetition), dialogFolder, proposed,
                                              openDialogFilter(), QStringLiteral(".mdb"));
        if (!chosen.isEmpty())
            dialogFolder = chosen;
        return chosen;
    };
    // Captures nothing and works on the wizard passed to it. The result goes through
    // takeOutcome(), the same way a path given to takeSource() takes.
    chooseSource = [](Form5& wizard) {
        wizard.takeOutcome(
            openWithDialog(&wizard, OpenMode::Copy, wizard.s_, standardOpenHooks(wizard.s_), wizard.dialogFolder));
    };
}

Form5::~Form5() = default;

// Creates all widgets and their connections, but hardly any text: the captions come from Strings()
// and most values from loadDefaults(). The object names given here are what findChild() looks for
// later, so a renamed label needs the same change there.
void Form5::build()
{
    auto* outer = new QHBoxLayout(this);
    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("ImBanda"));
    band->setFixedWidth(140);
    band->setStyleSheet(QStringLiteral("background-color: #1f3b73;"));
    outer->addWidget(band);
    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);
    LbSig = heading(QStringLiteral("LbSig"), this);
    QFont big = LbSig->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    LbSig->setFont(big);
    right->addWidget(LbSig);
    FrSig = new QStackedWidget(this);
    FrSig->setObjectName(QStringLiteral("FrSig"));
    right->addWidget(FrSig, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtOpcions = new QPushButton(this);
    BtOpcions->setObjectName(QStringLiteral("BtOpcions"));
    BtAceptar = new QPushButton(this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    BtCancelar = new QPushButton(this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    buttons->addWidget(BtOpcions);
    buttons->addWidget(BtAceptar);
    buttons->addWidget(BtCancelar);
    right->addLayout(buttons);

    auto label = [this](const char* name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        labels_ << l;
        return l;
    };
    // The stack numbers its pages in the order they are added. The calls below must therefore run
    // from 0 to 5, because showPage(), next() and back() address the pages by these numbers.
    auto page = [this](int i) {
        auto* w = new QWidget(FrSig);
        w->setObjectName(QStringLiteral("FrSig%1").arg(i));
        FrSig->addWidget(w);
        return w;
    };

    // Page 0: name, place, dates.
    QWidget* p0 = page(0);
    auto* f0 = new QFormLayout(p0);
    TxTitol = new QLineEdit(p0);
    TxTitol->setObjectName(QStringLiteral("TxTitol"));
    TxTitol->setMaxLength(80);
    // Keeps the forbidden characters from being typed, because pickLocation() proposes the title
    // as the file name.
    TxTitol->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"([^'"\\/?:*<>|]*)")), TxTitol));
    TxPave = new QLineEdit(p0);
    TxPave->setObjectName(QStringLiteral("TxPave"));
    TxPave->setMaxLength(80);
    TxDate = new QLineEdit(p0);
    TxDate->setObjectName(QStringLiteral("TxDate"));
    TxDate->setMaxLength(80);
    f0->addRow(label("LbCom", p0), TxTitol);
    f0->addRow(label("LbLloc", p0), TxPave);
    f0->addRow(label("LbData", p0), TxDate);
    ChAny = new QCheckBox(p0);
    ChAny->setObjectName(QStringLiteral("ChAny"));
    ChAny->setEnabled(false);
    ChAny->hide();
    // The event filter selects the whole text when a box gets the focus. The cast cannot give null
    // here, as each of these rows was added with a QLabel.
    for (QLineEdit* e : {TxTitol, TxPave, TxDate}) {
        e->installEventFilter(this);
        qobject_cast<QLabel*>(f0->labelForField(e))->setBuddy(e);
    }

    // Page 1: location and source.
    QWidget* p1 = page(1);
    auto* v1 = new QVBoxLayout(p1);
    v1->addWidget(label("LbUbicacio", p1));
    auto* row1 = new QHBoxLayout;
    TxUbicacio = new QLineEdit(p1);
    TxUbicacio->setObjectName(QStringLiteral("TxUbicacio"));
    BtUbicacio = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), p1);
    BtUbicacio->setObjectName(QStringLiteral("BtUbicacio"));
    BtBorrarU = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), p1);
    BtBorrarU->setObjectName(QStringLiteral("BtBorrarU"));
    row1->addWidget(TxUbicacio, 1);
    row1->addWidget(BtUbicacio);
    row1->addWidget(BtBorrarU);
    v1->addLayout(row1);
    v1->addSpacing(16);
    v1->addWidget(label("LbRelacio", p1));
    auto* row2 = new QHBoxLayout;
    TxRelacio = new QLineEdit(p1);
    TxRelacio->setObjectName(QStringLiteral("TxRelacio"));
    BtBuscar = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), p1);
    BtBuscar->setObjectName(QStringLiteral("BtBuscar"));
    BtBorrar = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), p1);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    row2->addWidget(TxRelacio, 1);
    row2->addWidget(BtBuscar);
    row2->addWidget(BtBorrar);
    v1->addLayout(row2);
    BtRelacio = new QPushButton(p1);
    BtRelacio->setObjectName(QStringLiteral("BtRelacio"));
    v1->addWidget(BtRelacio, 0, Qt::AlignRight);
    v1->addStretch(1);
    for (QLineEdit* e : {TxUbicacio, TxRelacio}) {
        // The paths are entered only through the choosers, so each has passed their checks.
        // eventFilter() skips read-only boxes, so nothing is selected in these two.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus); // the focus goes on to the button beside it
        e->installEventFilter(this);
    }
    passFocusOnClick(TxUbicacio, BtUbicacio, [this] { pickLocation(); });
    passFocusOnClick(TxRelacio, BtBuscar);
    // The boxes start empty and textChanged reports only changes, so the starting state of the two
    // buttons has to be set by hand.
    BtRelacio->setEnabled(false);
    BtBorrar->setEnabled(false);

    // Page 2: ranking, individual and team options.
    QWidget* p2 = page(2);
    auto* g2 = new QGridLayout(p2);
    int r = 0;
    g2->addWidget(heading(QStringLiteral("LbGeneral"), p2), r++, 0, 1, 3);
    ChCate = new QCheckBox(p2);
    ChDesempat = new QCheckBox(p2);
    ChAge = new QCheckBox(p2);
    ChDeduccio = new QCheckBox(p2);
    // The order of this list is the order of the rows on the page.
    for (auto [box, name] : {std::pair{ChCate, "ChCate"}, std::pair{ChDesempat, "ChDesempat"},
                             std::pair{ChAge, "ChAge"}, std::pair{ChDeduccio, "ChDeduccio"}}) {
        box->setObjectName(QLatin1String(name));
        g2->addWidget(box, r++, 0, 1, 3);
    }
    // What the E option does, in words: which E value is typed and shown.
    auto* eInfo = label("LbDeduccioInfo", p2);
    eInfo->setWordWrap(true);
    eInfo->setIndent(20);
    QFont small = eInfo->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    eInfo->setFont(small);
    g2->addWidget(eInfo, r++, 0, 1, 3);
    g2->addWidget(heading(QStringLiteral("LbIndividual"), p2), r++, 0, 1, 3);
    ChSelNotesIndividual = new QCheckBox(p2);
    ChSelNotesIndividual->setObjectName(QStringLiteral("ChSelNotesIndividual"));
    CbNotesIndividual = new QComboBox(p2);
    CbNotesIndividual->setObjectName(QStringLiteral("CbNotesIndividual"));
    CbNotesIndividual->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Matches the unticked box beside it. The toggled connection below takes over from the first
    // change on.
    CbNotesIndividual->setEnabled(false);
    g2->addWidget(ChSelNotesIndividual, r, 0, 1, 2);
    g2->addWidget(CbNotesIndividual, r++, 2);
    CbD = new QComboBox(p2);
    CbD->setObjectName(QStringLiteral("CbD"));
    CbE = new QComboBox(p2);
    CbE->setObjectName(QStringLiteral("CbE"));
    g2->addWidget(label("LbD", p2), r, 0, 1, 2);
    g2->addWidget(CbD, r++, 2);
    g2->addWidget(label("LbE", p2), r, 0, 1, 2);
    g2->addWidget(CbE, r++, 2);
    g2->addWidget(heading(QStringLiteral("LbEquips"), p2), r++, 0, 1, 3);
    const char* teamLabels[] = {"LbEquip0", "LbEquip1", "LbEquip2"};
    for (int i = 0; i < 3; ++i) {
        CbEquip[static_cast<size_t>(i)] = new QComboBox(p2);
        CbEquip[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CbEquip%1").arg(i));
        g2->addWidget(label(teamLabels[i], p2), r, 0, 1, 2);
        g2->addWidget(CbEquip[static_cast<size_t>(i)], r++, 2);
    }
    ChSelNotesEquip = new QCheckBox(p2);
    ChSelNotesEquip->setObjectName(QStringLiteral("ChSelNotesEquip"));
    CbNotesEquip = new QComboBox(p2);
    CbNotesEquip->setObjectName(QStringLiteral("CbNotesEquip"));
    g2->addWidget(ChSelNotesEquip, r, 0, 1, 2);
    g2->addWidget(CbNotesEquip, r++, 2);
    // The empty row after the last one takes the spare height, which keeps the options together at
    // the top.
    g2->setRowStretch(r, 1);

    // Page 3: the contest.
    QWidget* p3 = page(3);
    auto* v3 = new QVBoxLayout(p3);
    LbConcurs = heading(QStringLiteral("LbConcurs"), p3);
    v3->addWidget(LbConcurs);
    // The buttons stand in different layouts with lines between them; the group makes them exclude
    // one another and gives each an id from 0 to 5.
    auto* contests = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        Concurs[static_cast<size_t>(i)] = new QRadioButton(p3);
        Concurs[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Concurs%1").arg(i));
        contests->addButton(Concurs[static_cast<size_t>(i)], i);
    }
    ChConcurs = new QCheckBox(p3);
    ChConcurs->setObjectName(QStringLiteral("ChConcurs"));
    auto* first = new QHBoxLayout;
    first->addWidget(Concurs[0]);
    first->addWidget(ChConcurs, 1);
    v3->addLayout(first);
    v3->addWidget(line(p3));
    for (int i = 1; i <= 3; ++i)
        v3->addWidget(Concurs[static_cast<size_t>(i)]);
    v3->addWidget(line(p3));
    v3->addWidget(Concurs[4]);
    v3->addWidget(Concurs[5]);
    v3->addStretch(1);
    // Contests are counted from 1: button id 2 gives contest 3. idClicked comes only from a click,
    // so code that checks a button by itself must set contest_ too, as the ChConcurs slot and
    // Strings() do.
    connect(contests, &QButtonGroup::idClicked, this, [this](int id) { contest_ = id + 1; });

    // Page 4: the judges panel.
    QWidget* p4 = page(4);
    auto* f4 = new QFormLayout(p4);
    CbExp = new QComboBox(p4);
    CbExp->setObjectName(QStringLiteral("CbExp"));
    // Position and number are the same here, while in CbJut position 0 means 1. loadDefaults() and
    // finish() store positions, request() reads the numbers.
    CbExp->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    CbJut = new QComboBox(p4);
    CbJut->setObjectName(QStringLiteral("CbJut"));
    for (int i = 1; i <= 6; ++i)
        CbJut->addItem(QString::number(i));
    f4->addRow(label("LbExp", p4), CbExp);
    f4->addRow(label("LbJut", p4), CbJut);
    ChLin = new QCheckBox(p4);
    ChLin->setObjectName(QStringLiteral("ChLin"));
    ChTem = new QCheckBox(p4);
    ChTem->setObjectName(QStringLiteral("ChTem"));
    f4->addRow(ChLin);
    f4->addRow(ChTem);

    // Page 5: what follows.
    QWidget* p5 = page(5);
    auto* v5 = new QVBoxLayout(p5);
    auto* ends = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        OpFi[static_cast<size_t>(i)] = new QRadioButton(p5);
        OpFi[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpFi%1").arg(i));
        ends->addButton(OpFi[static_cast<size_t>(i)], i);
        v5->addWidget(OpFi[static_cast<size_t>(i)]);
    }
    v5->addStretch(1);

    // The labels' access keys lead to their boxes.
    const std::pair<const char*, QWidget*> buddies[] = {
        {"LbD", CbD},           {"LbE", CbE},           {"LbEquip0", CbEquip[0]}, {"LbEquip1", CbEquip[1]},
        {"LbEquip2", CbEquip[2]}, {"LbExp", CbExp},     {"LbJut", CbJut}};
    for (const auto& [name, box] : buddies)
        findChild<QLabel*>(QLatin1String(name))->setBuddy(box);

    // Behaviour.
    connect(BtAceptar, &QPushButton::clicked, this, &Form5::next);
    // BtOpcions is the Back button, despite its name. BtRelacio is the one that opens the copy
    // options.
    connect(BtOpcions, &QPushButton::clicked, this, &Form5::back);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(TxTitol, &QLineEdit::textChanged, this, [this] { updateNext(); });
    connect(TxUbicacio, &QLineEdit::textChanged, this, [this] { updateNext(); });
    // The two buttons follow the text of the box, so setSource() and clearSource() need not touch
    // them.
    connect(TxRelacio, &QLineEdit::textChanged, this, [this](const QString& text) {
        BtRelacio->setEnabled(!text.isEmpty());
        BtBorrar->setEnabled(!text.isEmpty());
    });
    connect(BtUbicacio, &QPushButton::clicked, this, &Form5::pickLocation);
    // Clearing the text also disables Next through updateNext(), as page 1 cannot be left without
    // a location.
    connect(BtBorrarU, &QPushButton::clicked, this, [this] {
        TxUbicacio->clear();
        BtUbicacio->setFocus();
    });
    connect(BtBuscar, &QPushButton::clicked, this, [this] {
        if (chooseSource)
            chooseSource(*this);
    });
    connect(BtBorrar, &QPushButton::clicked, this, [this] {
        clearSource();
        BtBuscar->setFocus();
    });
    connect(BtRelacio, &QPushButton::clicked, this, [this] { form20_->exec(); });
    connect(ChSelNotesIndividual, &QCheckBox::toggled, CbNotesIndividual, &QWidget::setEnabled);
    connect(ChSelNotesEquip, &QCheckBox::toggled, CbNotesEquip, &QWidget::setEnabled);
    connect(ChAge, &QCheckBox::toggled, this, [this] { ageToggled(); });
    connect(ChDeduccio, &QCheckBox::toggled, this, [this] { deductionToggled(); });
    // The option goes with the first contest only. Ticking it selects that contest and locks the
    // other five; unticking unlocks them but leaves the first one selected.
    connect(ChConcurs, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            Concurs[0]->setChecked(true);
            contest_ = 1;
        }
        for (int i = 1; i < 6; ++i)
            Concurs[static_cast<size_t>(i)]->setEnabled(!on);
    });
    // Without D judges the rest of the panel cannot be edited. The choices stay in the disabled
    // controls and come back into use when the number is no longer 0.
    connect(CbExp, &QComboBox::currentIndexChanged, this, [this] {
        const bool any = CbExp->currentText() != QStringLiteral("0");
        CbJut->setEnabled(any);
        ChLin->setEnabled(any);
        ChTem->setEnabled(any);
    });
    for (int i = 0; i < 3; ++i)
        connect(CbEquip[static_cast<size_t>(i)], &QComboBox::currentIndexChanged, this,
                [this, i] { teamBoxChanged(i); });

    // From a page's last field the keys (Tab, and Enter, which moves to the next field) go on to
    // Next, then Cancel, and only then Back: Enter pressed twice after a page is filled goes
    // forward, never back a page.
    buttonsAfterFields(this, {BtAceptar, BtCancelar, BtOpcions});
}

// Sets every caption in the current language. It also selects the first contest again, so a call
// made while the user is working would lose that choice.
void Form5::Strings()
{
    setWindowTitle(withoutFirst(Texts::get(appText::NewCompetition)));
    BtOpcions->setText(QLatin1Char('&') + Texts::get(appText::Previous));
    BtAceptar->setText(FrSig->currentIndex() == 5 ? Texts::get(appText::Finish)
                                                  : QLatin1Char('&') + Texts::get(appText::Next));
    BtCancelar->setText(Texts::get(appText::CancelButton));
    // Only the part from the first blank on is appended to the word for "name", with the blank
    // itself serving as separator. A text "Ab cd" has its blank at 2 and adds " cd"; a text
    // without a blank adds nothing.
    const QString competitionData = Texts::get(appText::CompetitionData);
    const qsizetype blank = competitionData.indexOf(QLatin1Char(' '));
    auto caption = [this](const char* name, const QString& text) {
        if (QLabel* l = findChild<QLabel*>(QLatin1String(name)))
            l->setText(text);
    };
    caption("LbCom", Texts::get(appText::Name) + (blank >= 0 ? competitionData.mid(blank) : QString()));
    caption("LbLloc", Texts::get(appText::PlaceCompetition));
    // The dates keep their own key even where Next shows the same letter ("Date&s", "&Següent"):
    // the key goes to the dates box first and only then to Next, which takes the focus unpressed.
    caption("LbData", Texts::get(appText::DatesCompetition));
    caption("LbUbicacio", Texts::get(appText::SaveCompetitionFolder));
    caption("LbRelacio", Texts::get(appText::CopyOf));
    BtRelacio->setText(Texts::get(appText::Options));
    caption("LbGeneral", withoutFirst(Texts::get(appText::General)));
    ChCate->setText(Texts::get(appText::Classification) + QLatin1Char(' ') + Texts::get(appText::ForWord) +
                    QLatin1Char(' ') + Texts::get(appText::CategoryWord));
    ChDesempat->setText(Texts::get(appText::BreakTiesClassifications) + QStringLiteral(" (") +
                        Texts::get(appText::FigRules) + QLatin1Char(')'));
    ChAge->setText(Texts::get(appText::AgeGroupFig));
    ChDeduccio->setText(Texts::get(appText::ShowEDeduction));
    showEOption();
    caption("LbIndividual", Texts::get(appText::Individual));
    ChSelNotesIndividual->setText(Texts::get(appText::SelectBestValues));
    caption("LbD", Texts::get(appText::MaximumValueDScore));
    caption("LbE", Texts::get(appText::MaximumValueEScore));
    caption("LbEquips", Texts::get(appText::Teams));
    caption("LbEquip0", Texts::get(appText::GymnastsPerTeam));
    caption("LbEquip1", Texts::get(appText::Compete));
    caption("LbEquip2", Texts::get(appText::ScoreCount));
    ChSelNotesEquip->setText(Texts::get(appText::SelectBestValues));
    LbConcurs->setText(withoutFirst(Texts::get(appText::SelectCompetition)));
    const QStringList names = contestNames(s_.ContrasenyaBD);
    for (int i = 0; i < 6; ++i)
        Concurs[static_cast<size_t>(i)]->setText(names.value(i));
    // The last two buttons get an addition after their name, so these lines must follow the loop,
    // which would otherwise overwrite it.
    Concurs[4]->setText(names.value(4) + QStringLiteral("   (") + Texts::get(appText::BestOfTwoVaults) +
                        QLatin1Char(')'));
    Concurs[5]->setText(names.value(5) + QStringLiteral("  (") + Texts::get(appText::Vault) +
                        Texts::get(appText::FigFormula));
    // setChecked() does not raise idClicked, so contest_ is set beside it.
    Concurs[0]->setChecked(true);
    contest_ = 1;
    ChConcurs->setText(Texts::get(appText::CalculateClassifications));
    caption("LbExp", Texts::get(appText::Judges) + QStringLiteral(" D"));
    caption("LbJut", Texts::get(appText::Judges) + QStringLiteral(" E"));
    ChLin->setText(Texts::get(appText::LineJudge));
    ChTem->setText(Texts::get(appText::TimeJudge));
    OpFi[0]->setText(Texts::get(appText::FinishAndStart) + QLatin1Char(' ') +
                     withoutFirst(Texts::get(appText::OrganizerCompetition)));
    OpFi[1]->setText(Texts::get(appText::FinishAndStart) + QLatin1Char(' ') +
                     withoutFirst(Texts::get(appText::GeneralListings)));
    OpFi[2]->setText(Texts::get(appText::FinishAndReturn));
}

// Fills the boxes and ticks in two parts: team sizes from the template database, everything else
// from the preferences saved by earlier runs. The connections of build() are already active, so
// the dependent controls react while this runs.
void Form5::loadDefaults()
{
    // The team defaults of new competitions, kept in the template.
    int numGm = 5, numPar = 4, numNt = 3;
    bool best = false;
    try {
        auto db = Database::open(Paths::inProgram(QStringLiteral("Gim~¬.mdb")), s_.ContrasenyaBDCompeticio,
                                 Database::Mode::ReadOnly);
        const std::vector<Row> rows = db->select(QStringLiteral("SELECT * FROM Dades LIMIT 1"));
        if (!rows.empty()) {
            const Row& d = rows.front();
            numGm = d.value(QStringLiteral("NumGm")).toInt();
            numPar = d.value(QStringLiteral("NumPar")).toInt();
            numNt = d.value(QStringLiteral("NumNt")).toInt();
            templateBestTeamScores_ = d.value(QStringLiteral("NumNotesEquips")).toInt();
            best = boolFromText(d.text(QStringLiteral("SelNotesEquips")));
        }
    } catch (const DbError&) {
        // No readable template: the creation reports it; the boxes keep the usual defaults.
        reportFailure(QStringLiteral("Form5::loadDefaults"), FailureReport::LogOnly);
    }
    // The limits build on each other, so the order counts: 1 <= numNt <= numPar <= numGm <= 10. It
    // also keeps each lower bound from exceeding 10, which std::clamp does not allow. Stored
    // values of 3 gymnasts, 6 competing and 0 counted become 6, 6 and 1.
    numNt = std::clamp(numNt, 1, 10);
    numPar = std::clamp(numPar, numNt, 10);
    numGm = std::clamp(numGm, numPar, 10);

    CbNotesIndividual->setCurrentIndex(2);
    // Each team box offers only what its neighbours allow. With 5, 4 and 3 the lists run from 4 to
    // 10, from 3 to 5 and from 1 to 4. teamBoxChanged() keeps this up after each choice.
    fillBox(CbEquip[0], numPar, 10, numGm);
    fillBox(CbEquip[1], numNt, numGm, numPar);
    fillBox(CbEquip[2], 1, numPar, numNt);
    // The upper limit follows the same formula as in teamBoxChanged(): 3 counted scores give a
    // list from 1 to 11.
    fillBox(CbNotesEquip, 1, 4 * numNt - 1, templateBestTeamScores_);
    ChSelNotesEquip->setChecked(best);
    // Needed because setChecked(false) on a box that is already unticked emits nothing, which
    // would leave the list enabled.
    CbNotesEquip->setEnabled(best);

    // This extra entry shifts CbD by one against CbE: position 1 in CbD is 5, in CbE it is 6. The
    // preferences hold positions, so entries added in front would change the meaning of stored
    // values.
    CbD->addItem(Texts::get(appText::NoneEntry));
    for (int i = 5; i <= 25; ++i) {
        CbD->addItem(QString::number(i));
        CbE->addItem(QString::number(i));
    }
    setPosition(CbExp, QStringLiteral("EXP"), 1);
    setPosition(CbJut, QStringLiteral("JUT"), 0);
    setTicked(ChLin, QStringLiteral("LIN"), false);
    setTicked(ChTem, QStringLiteral("TEM"), false);
    setTicked(ChCate, QStringLiteral("CrearCompeCate"), true);
    setTicked(ChDesempat, QStringLiteral("DesferEmpats"), false);
    setTicked(ChDeduccio, QStringLiteral("DEDUCCIOE"), false);
    setPosition(CbD, QStringLiteral("VMAXD"), 0);
    // The fallback position 5 is the entry "10", as the list starts at 5.
    setPosition(CbE, QStringLiteral("VMAXE"), 5);
    const QString alta = Settings::get(Preferencies, QStringLiteral("AltaInici"));
    // With nothing stored the first choice is taken. A stored number outside 0 to 2 leaves all
    // three buttons unchecked.
    const int end = alta.isEmpty() ? 0 : Settings::getInt(Preferencies, QStringLiteral("AltaInici"));
    if (end >= 0 && end < 3)
        OpFi[static_cast<size_t>(end)]->setChecked(true);
    // Repeats the work of the CbExp slot. A stored position 0 is the one the box already has, so
    // no change is signalled and the slot does not run.
    const bool anyD = CbExp->currentText() != QStringLiteral("0");
    CbJut->setEnabled(anyD);
    ChLin->setEnabled(anyD);
    ChTem->setEnabled(anyD);
}

// Refills a box with the numbers from..to and selects value, or the nearest end when it lies
// outside: 9 in a list from 1 to 7 selects 7. It expects from <= to.
void Form5::fillBox(QComboBox* box, int from, int to, int value)
{
    // Clearing and adding change the current index and would call teamBoxChanged() on a
    // half-filled box.
    muted_ = true;
    box->clear();
    for (int i = from; i <= to; ++i)
        box->addItem(QString::number(i));
    const int index = box->findText(QString::number(value));
    box->setCurrentIndex(index >= 0 ? index : (value < from ? 0 : box->count() - 1));
    muted_ = false;
}

// Keeps counted <= competing <= gymnasts by adjusting the lists beside the changed box. The choice
// just made already lay within the neighbours' limits, so the refill changes what these boxes
// offer, not what they show.
void Form5::teamBoxChanged(int box)
{
    if (muted_)
        return;
    const int gymnasts = number(CbEquip[0]);
    const int competing = number(CbEquip[1]);
    const int counted = number(CbEquip[2]);
    switch (box) {
    case 0:
        fillBox(CbEquip[1], counted, gymnasts, competing);
        break;
    case 1:
        // A team can now be as small as the number competing, and no more scores can count than
        // gymnasts compete. The counted number itself stays, so the list of best scores needs no
        // refill.
        fillBox(CbEquip[0], competing, 10, gymnasts);
        fillBox(CbEquip[2], 1, competing, counted);
        break;
    case 2: {
        fillBox(CbEquip[1], counted, gymnasts, competing);
        // With the count going from 3 to 2, entries falls from 11 to 7, and a chosen 9 becomes 7.
        const int entries = 4 * counted - 1;
        fillBox(CbNotesEquip, 1, entries, bestTeamScoresChoice(number(CbNotesEquip), entries, templateBestTeamScores_));
        break;
    }
    default:
        break;
    }
}

// The age group rules and the E deduction exclude each other: turning one on unticks and disables
// the other. toggled fires only on a real change, so the two slots cannot call each other without
// end.
void Form5::ageToggled()
{
    const bool on = ChAge->isChecked();
    if (on) {
        ChDeduccio->setChecked(false);
        // The maximum E score is held at 10 while the option is on. Turning it off unlocks the box
        // but does not bring back the earlier value.
        CbE->setCurrentIndex(CbE->findText(QStringLiteral("10")));
    }
    ChDeduccio->setEnabled(!on);
    CbE->setEnabled(!on);
    showEOption();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("LbE")))
        l->setEnabled(!on);
}

void Form5::deductionToggled()
{
    const bool on = ChDeduccio->isChecked();
    if (on)
        ChAge->setChecked(false);
    ChAge->setEnabled(!on);
    showEOption();
}

void Form5::showEOption()
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("LbDeduccioInfo")))
        l->setText(Texts::get(ChAge->isChecked()        ? appText::EUnderAgeGroupFig
                              : ChDeduccio->isChecked() ? appText::EDeductionsTyped
                                                        : appText::EScoresShown));
}

// Takes a source by its path, without the chooser. Returns whether it was accepted.
bool Form5::takeSource(const QString& chosenPath)
{
    return takeOutcome(OBRIRCOMPETICIO(chosenPath, OpenMode::Copy, s_));
}

bool Form5::takeOutcome(const OpenOutcome& outcome)
{
    // With any other status the source chosen before, if there is one, stays in place.
    if (outcome.status != OpenStatus::Chosen)
        return false;
    setSource({outcome.path, outcome.versionBefore, outcome.classifyTicked});
    return true;
}

// The box shows only the file name in capitals, so the full path is kept apart in DireTxRelacio.
// The two must be set and cleared together: the text drives the buttons, while the path decides
// the way through the pages and goes into the request.
void Form5::setSource(const CopySource& source)
{
    TxRelacio->setText(QFileInfo(source.path).fileName().toUpper());
    DireTxRelacio = source.path;
    form20_->prepareClassify(source.version, source.qualifies);
}

void Form5::clearSource()
{
    TxRelacio->clear();
    DireTxRelacio.clear();
}

int Form5::page() const { return FrSig->currentIndex(); }

void Form5::showPage(int page)
{
    // Must come first: a field on a page that is not showing cannot take the focus, and
    // updateNext() asks the stack for the current page.
    FrSig->setCurrentIndex(page);
    switch (page) {
    case 0:
        LbSig->setText(withoutFirst(Texts::get(appText::CompetitionData)));
        TxTitol->setFocus();
        break;
    case 1:
        LbSig->setText(Texts::get(appText::NameLocationCompetition));
        BtUbicacio->setFocus();
        break;
    case 2:
        LbSig->setText(withoutFirst(Texts::get(appText::OptionsClassification)));
        ChCate->setFocus();
        break;
    case 3:
        // The contest is one of the ranking options: it stays under their heading, also when
        // reached back from the judges.
        LbSig->setText(withoutFirst(Texts::get(appText::OptionsClassification)));
        break;
    case 4:
        LbSig->setText(Texts::get(appText::JurysComposition));
        CbExp->setFocus();
        break;
    case 5:
        LbSig->setText(Texts::get(appText::FinishNewCompetition));
        break;
    default:
        break;
    }
    BtOpcions->setVisible(page != 0);
    BtAceptar->setText(page == 5 ? Texts::get(appText::Finish) : QLatin1Char('&') + Texts::get(appText::Next));
    updateNext();
}

// Decides whether the current page may be left: page 0 needs a title and page 1 a location. It
// runs on each text change of these two boxes and on each change of page.
void Form5::updateNext()
{
    switch (FrSig->currentIndex()) {
    case 0:
        BtAceptar->setEnabled(!TxTitol->text().isEmpty());
        break;
    case 1:
        BtAceptar->setEnabled(!TxUbicacio->text().isEmpty());
        break;
    default:
        BtAceptar->setEnabled(true);
        break;
    }
}

void Form5::next()
{
    // The button is the one place that holds the result of updateNext(), so a call that does not
    // come from a click obeys the same rule.
    if (!BtAceptar->isEnabled())
        return;
    switch (FrSig->currentIndex()) {
    case 0:
        showPage(1);
        break;
    case 1:
        // A copy skips the ranking, contest and judges pages. Their controls keep their defaults,
        // which request() still passes on.
        showPage(DireTxRelacio.isEmpty() ? 2 : 5);
        break;
    case 2:
        showPage(3);
        break;
    case 3:
        showPage(4);
        break;
    case 4:
        showPage(5);
        break;
    case 5:
        finish();
        break;
    default:
        break;
    }
}

void Form5::back()
{
    switch (FrSig->currentIndex()) {
    case 1:
        showPage(0);
        break;
    case 2:
        showPage(1);
        break;
    case 3:
        showPage(2);
        break;
    case 4:
        showPage(3);
        break;
    case 5:
        // Mirrors the jump in next(), with the same test, so Back returns to the page the user
        // came from.
        showPage(DireTxRelacio.isEmpty() ? 4 : 1);
        break;
    default:
        break;
    }
}

// Asks for the file of the new competition and accepts it only when refusedLocation() has no
// objection. After a cancel or a refusal the earlier location stays.
void Form5::pickLocation()
{
    if (!chooseLocation)
        return;
    // A name typed without the ending gets it: the open and copy dialogs list only ".mdb" files.
    const QString chosen = Paths::withDefaultEnding(chooseLocation(this, TxTitol->text()), QStringLiteral(".mdb"));
    if (chosen.isEmpty())
        return;
    QString title;
    if (const auto refused = refusedLocation(chosen, &title)) {
        Prompter::current().error(title, *refused);
        return;
    }
    // The order matters: the new text enables Next through updateNext(), and a disabled button
    // could not take the focus.
    TxUbicacio->setText(chosen);
    BtAceptar->setFocus();
}

// Collects the state of all pages, also of skipped pages and disabled controls. An empty source
// means that nothing is copied, and each count travels with the tick that says whether it applies.
NewCompetitionRequest Form5::request() const
{
    NewCompetitionRequest r;
    r.target = TxUbicacio->text();
    r.source = DireTxRelacio;
    r.sourceName = TxRelacio->text();
    r.title = TxTitol->text();
    r.place = TxPave->text();
    r.dates = TxDate->text();
    r.contest = contest_;
    r.vaultOneForAllAround = ChConcurs->isChecked();
    r.ageFig = ChAge->isChecked();
    r.eAsDeduction = ChDeduccio->isChecked();
    r.perCategory = ChCate->isChecked();
    r.tieBreaks = ChDesempat->isChecked();
    // Position 0 is the entry for no limit and is passed as 0; position 1 gives 5.
    r.maxD = CbD->currentIndex() <= 0 ? 0 : number(CbD);
    r.maxE = number(CbE);
    r.teamSize = number(CbEquip[0]);
    r.teamCompeting = number(CbEquip[1]);
    r.teamCounted = number(CbEquip[2]);
    r.bestTeamScores = ChSelNotesEquip->isChecked();
    r.bestTeamScoresCount = number(CbNotesEquip);
    r.bestIndividualScores = ChSelNotesIndividual->isChecked();
    r.bestIndividualScoresCount = number(CbNotesIndividual);
    r.dJudges = number(CbExp);
    r.eJudges = number(CbJut);
    r.lineJudges = ChLin->isChecked();
    r.timerJudges = ChTem->isChecked();
    r.copy = form20_->options();
    return r;
}

// Saves the choices as defaults for the next time, then creates the competition. They are saved
// before the creation and so remain even when it fails.
void Form5::finish()
{
    for (int i = 0; i < 3; ++i)
        if (OpFi[static_cast<size_t>(i)]->isChecked()) {
            Settings::setInt(Preferencies, QStringLiteral("AltaInici"), i);
            // When no button is checked, neither the preference nor after_ is touched.
            after_ = i == 0 ? AfterCreation::Organitzador : i == 1 ? AfterCreation::LlistatsGenerals : AfterCreation::None;
        }
    // Positions are stored, not the numbers shown, to match setPosition() in loadDefaults().
    Settings::setInt(Preferencies, QStringLiteral("EXP"), CbExp->currentIndex());
    Settings::setInt(Preferencies, QStringLiteral("JUT"), CbJut->currentIndex());
    Settings::set(Preferencies, QStringLiteral("LIN"), flag(ChLin->isChecked()));
    Settings::set(Preferencies, QStringLiteral("TEM"), flag(ChTem->isChecked()));
    Settings::set(Preferencies, QStringLiteral("DEDUCCIOE"), flag(ChDeduccio->isChecked()));
    Settings::setInt(Preferencies, QStringLiteral("VMAXD"), CbD->currentIndex());
    Settings::setInt(Preferencies, QStringLiteral("VMAXE"), CbE->currentIndex());
    // The lambda limits the life of busy: it is gone before accept() starts to close the dialog.
    const CreationResult result = [this] {
        const BusyCursor busy;
        return DESARCOMPETICIO(request(), s_, services);
    }();
    // After any other result the wizard stays open with everything filled in, so the user can
    // correct it and press Finish again.
    if (result == CreationResult::Created)
        accept();
}

// Undoes what the constructor did to the shared state. The old title returns after a rejection,
// and also after an acceptance that left the title empty; otherwise the title of the new
// competition stays.
bool Form5::closingSteps(int result)
{
    s_.ObrirPerCopiar = 0;
    if (result == QDialog::Rejected || s_.TitolCompeticio.isEmpty())
        s_.TitolCompeticio = titleAtLoad_;
    form20_->hide();
    return true;
}

bool Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly())
            selectWholeText(edit, static_cast<QFocusEvent*>(event));
    }
    // The event is only observed, and passed on so that the box still handles its own focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace kta
