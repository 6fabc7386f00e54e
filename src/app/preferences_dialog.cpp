/*
 * Shows and stores the user's preferences: the default folders, the program's language and the
 * team values kept in the competition template. The constructor builds three tab pages and fills
 * them from the settings, the state and the template; edits then live in the widgets and in team_.
 * BtAplica_ doubles as the mark that something changed: edits enable it, loading_ holds that back
 * while code fills the widgets, and OK writes nothing through BtAplica_Click when it is off.
 * BtAplica_Click stores folders, team values and language in that order. In first-run mode just
 * the language page remains and every way out accepts.
 */
#include "preferences_dialog.h"

#include "app/app_texts.h"
#include "app/main_window_port.h"
#include "input/click_passes_focus.h"
#include "input/dialog_keys.h"
#include "input/focus_when_able.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "folder_picker.h"
#include "shell_hooks.h"
#include "shipped_files.h"
#include "common/failure_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kta {

namespace {

// Setting names in the order of the folder rows: index i belongs to TxCompe_[i], both when reading
// in the constructor and when writing in BtAplica_Click. Strings() lists its caption words in the
// same order.
const std::array<const char*, 3> FolderKeys = {"Competicio", "Consulta", "Imatges"};

// A small flag-like picture of each language, drawn here.
QPixmap languagePicture(int language)
{
    QPixmap p(36, 24);
    p.fill(Qt::white);
    QPainter g(&p);
    switch (language) {
    case 1: // four red stripes on gold
        p.fill(QColor(252, 221, 9));
        // The stripes start at 3, 8, 13 and 18 and are 3 pixels high, which leaves 2 pixels of
        // gold between them and 3 above and below in the height of 24.
        for (int i = 0; i < 4; ++i)
            g.fillRect(0, 3 + i * 5, 36, 3, QColor(218, 18, 26));
        break;
    case 2: // red, gold, red
        g.fillRect(0, 0, 36, 6, QColor(198, 11, 30));
        g.fillRect(0, 6, 36, 12, QColor(255, 196, 0));
        g.fillRect(0, 18, 36, 6, QColor(198, 11, 30));
        break;
    case 3: // a red cross on white
        g.fillRect(15, 0, 6, 24, QColor(206, 17, 36));
        g.fillRect(0, 9, 36, 6, QColor(206, 17, 36));
        break;
    default: // green and red with a gold disc
        g.fillRect(0, 0, 14, 24, QColor(0, 102, 0));
        g.fillRect(14, 0, 22, 24, QColor(255, 0, 0));
        g.setBrush(QColor(255, 204, 0));
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF(14, 12), 5, 5);
        break;
    }
    g.setPen(QColor(80, 80, 80));
    // The default case leaves a gold brush and no pen behind; without these two settings the frame
    // would be missing or the picture filled over.
    g.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the given width and height,
    // so 35 by 23 frames the full 36 by 24.
    g.drawRect(0, 0, 35, 23);
    // The painter has to release the pixmap before it is returned.
    g.end();
    return p;
}

// A window title shows "&" as an ordinary character, so the access-key mark of the text is taken
// out first.
QString withoutAccessKey(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

void fillList(QComboBox* box, const TeamOptionsModel::List& list)
{
    const QSignalBlocker block(box);
    box->clear();
    for (int v : list.entries())
        box->addItem(QString::number(v), v);
    // findData gives -1 for a value that is not in the list, and max turns that into the first
    // entry. With entries 3, 4 and 5, the value 5 selects index 2 and the value 9 selects index 0.
    // The number stored with each item, not its text, is what the handlers read.
    box->setCurrentIndex(std::max(0, box->findData(list.value)));
}

} // namespace

Preferencies::Preferencies(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      TbOpcions_(new QTabWidget(this)), BtAcord_(new QPushButton(this)), BtCancelar_(new QPushButton(this)),
      BtAplica_(new QPushButton(this))
{
    // The tabs and buttons already exist here, made in the initialiser list, because
    // buildGeneralPage hands BtAcord_ on. The window flags ask for a title without a close button,
    // which leaves the dialog's buttons and Escape as ways out.
    setObjectName(QStringLiteral("Preferencies"));
    TbOpcions_->setObjectName(QStringLiteral("TbOpcions"));
    BtAcord_->setObjectName(QStringLiteral("BtAcord"));
    BtCancelar_->setObjectName(QStringLiteral("BtCancelar"));
    BtAplica_->setObjectName(QStringLiteral("BtAplica"));
    setModal(true);

    // The order fixes the tab numbers: 0 general, 1 language, 2 team. Strings() and
    // setFirstRunMode() address the tabs by them. The titles stay empty until Strings() runs,
    // which needs the widgets of all three pages.
    TbOpcions_->addTab(buildGeneralPage(), QString());
    TbOpcions_->addTab(buildLanguagePage(), QString());
    TbOpcions_->addTab(buildTeamPage(), QString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TbOpcions_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAcord_);
    buttons->addWidget(BtCancelar_);
    buttons->addWidget(BtAplica_);
    layout->addLayout(buttons);
    buttonsAfterFields(this, {BtAcord_, BtCancelar_, BtAplica_});

    connect(BtAcord_, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(BtCancelar_, &QPushButton::clicked, this, [this] { BtCancelar_Click(); });
    connect(BtAplica_, &QPushButton::clicked, this, [this] { BtAplica_Click(); });
    focusBackWhenGreyed(BtAplica_);

    // Load: the ranking windows close; captions; the language; the template's team values.
    if (MainWindowPort* main = MainWindowPort::current())
        main->TancarFormularis();
    Strings();
    // Keeps the language in force as the value that BtAplica_Click compares the ticked option
    // with. A number outside 1 to 4 leaves every option unticked.
    language_ = state().IdiomaActual;
    if (language_ >= 1 && language_ <= 4)
        OpIdioma_[static_cast<size_t>(language_ - 1)]->setChecked(true);
    TbOpcions_->setCurrentIndex(0);

    TeamValues stored;
    try {
        auto templ = Database::open(Paths::inProgram(competitionTemplateName()), state().ContrasenyaBDCompeticio,
                                    Database::Mode::ReadOnly);
        stored = readTeamValues(*templ);
        // Reached when both opening and reading succeeded. BtAplica_Click writes team values just
        // in that case, so the default values of a failed read cannot replace those in the
        // template.
        templateRead_ = true;
    } catch (const DbError&) {
        // without the template the lists start empty
        reportFailure(QStringLiteral("Preferencies::Preferencies"), FailureReport::LogOnly);
    }
    team_ = TeamOptionsModel(stored);
    showTeamLists();

    // Folders are kept and shown exactly as chosen: on a file system that tells capitals
    // apart, an upper-cased folder is another folder.
    loading_ = true;
    for (size_t row = 0; row < FolderKeys.size(); ++row) {
        const QString folder = Settings::get(QStringLiteral("Preferencies"), QString::fromLatin1(FolderKeys[row]));
        // An unset folder is shown as the user folder but not stored yet. BtAplica_Click writes
        // all three rows, so the next Apply turns the shown folder into a stored setting.
        TxCompe_[row]->setText(folder.isEmpty() ? Paths::userFolder() : folder);
    }
    loading_ = false;
    // Comes after all the filling, so the dialog starts with nothing to apply.
    BtAplica_->setEnabled(false);
    fixDialogSize(this);
    adjustSize();
    placeDialog(this);
}

Preferencies::~Preferencies() = default;

// Each folder takes two grid rows, the caption at row * 2 and the box with its button below:
// folder 2 uses rows 4 and 5. Row 6 takes the spare height.
QWidget* Preferencies::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int row = 0; row < 3; ++row) {
        auto i = static_cast<size_t>(row);
        LbFolder_[i] = new QLabel(page);
        TxCompe_[i] = new QLineEdit(page);
        TxCompe_[i]->setObjectName(QStringLiteral("TxCompe%1").arg(row));
        TxCompe_[i]->setReadOnly(true);
        TxCompe_[i]->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        TxCompe_[i]->setMinimumWidth(320);
        // A read-only box still receives key events; the filter decides which of them are
        // swallowed.
        TxCompe_[i]->installEventFilter(this);
        // A click leaves the focus on OK; a double click does what the row's button does.
        passFocusOnClick(TxCompe_[i], BtAcord_, [this, row] { pickFolder(row); });
        BtDir_[i] = new QPushButton(QStringLiteral("..."), page);
        BtDir_[i]->setObjectName(QStringLiteral("BtDir%1").arg(row));
        BtDir_[i]->setFixedWidth(32);
        grid->addWidget(LbFolder_[i], row * 2, 0, 1, 2);
        grid->addWidget(TxCompe_[i], row * 2 + 1, 0);
        grid->addWidget(BtDir_[i], row * 2 + 1, 1);
        connect(BtDir_[i], &QPushButton::clicked, this, [this, row] { pickFolder(row); });
        // textChanged is sent for setText too, so the constructor raises loading_ while it fills
        // the boxes. Picking the folder already shown changes no text and leaves Apply as it was.
        connect(TxCompe_[i], &QLineEdit::textChanged, this, [this] {
            if (!loading_)
                BtAplica_->setEnabled(true);
        });
    }
    grid->setRowStretch(6, 1);
    return page;
}

// Option i stands for language i + 1, here and wherever OpIdioma_ is indexed. The options share
// the page as parent, so ticking one unticks the others.
QWidget* Preferencies::buildLanguagePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 4; ++i) {
        OpIdioma_[static_cast<size_t>(i)] = new QRadioButton(languageName(i + 1), page);
        OpIdioma_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpIdioma%1").arg(i));
        // clicked, unlike toggled, is not sent by setChecked, so ticking an option from code does
        // not come back into chooseLanguage.
        connect(OpIdioma_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { chooseLanguage(i + 1); });
    }
    // From top to bottom: English, Spanish, Catalan, Portuguese, each with its picture.
    const int order[4] = {2, 1, 0, 3};
    for (int row = 0; row < 4; ++row) {
        // Row 0 takes option 2, which is language 3. The picture's object name counts rows, so the
        // language is attached as a property, from which eventFilter reads it.
        const int option = order[row];
        auto* flag = new QLabel(page);
        flag->setObjectName(QStringLiteral("Image1%1").arg(row));
        flag->setPixmap(languagePicture(option + 1));
        flag->setProperty("language", option + 1);
        flag->installEventFilter(this);
        grid->addWidget(flag, row, 0);
        grid->addWidget(OpIdioma_[static_cast<size_t>(option)], row, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// The three team lists share teamListChosen, told apart by their number. The check box and the
// list of best scores work on team_ directly.
QWidget* Preferencies::buildTeamPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 3; ++i) {
        auto k = static_cast<size_t>(i);
        LbTeam_[k] = new QLabel(page);
        CbEquip_[k] = new QComboBox(page);
        CbEquip_[k]->setObjectName(QStringLiteral("CbEquip%1").arg(i));
        LbTeam_[k]->setBuddy(CbEquip_[k]);
        grid->addWidget(LbTeam_[k], i, 0);
        grid->addWidget(CbEquip_[k], i, 1);
        // activated is sent when the user picks an entry, even the one already selected, and not
        // when code refills the box. That is why teamListChosen asks the model whether anything
        // changed before it enables Apply.
        connect(CbEquip_[k], &QComboBox::activated, this, [this, i, k](int index) {
            teamListChosen(i, CbEquip_[k]->itemData(index).toInt());
        });
    }
    ChSelNotesEquip_ = new QCheckBox(page);
    ChSelNotesEquip_->setObjectName(QStringLiteral("ChSelNotesEquip"));
    CbNotesEquip_ = new QComboBox(page);
    CbNotesEquip_->setObjectName(QStringLiteral("CbNotesEquip"));
    grid->addWidget(ChSelNotesEquip_, 3, 0);
    grid->addWidget(CbNotesEquip_, 3, 1);
    grid->setRowStretch(4, 1);
    // setChecked in showTeamLists can send this signal as well. The model then receives the value
    // it already has, and loading_ keeps Apply from being enabled.
    connect(ChSelNotesEquip_, &QCheckBox::toggled, this, [this](bool on) {
        CbNotesEquip_->setEnabled(on);
        team_.setSelectBest(on);
        if (!loading_)
            BtAplica_->setEnabled(true);
    });
    connect(CbNotesEquip_, &QComboBox::activated, this, [this](int index) {
        team_.chooseBest(CbNotesEquip_->itemData(index).toInt());
        BtAplica_->setEnabled(true);
    });
    return page;
}

// Called at construction and again after a language change, so a caption that depends on the
// language must be set here to follow it. The names on the language options are set once, when
// their page is built.
void Preferencies::Strings()
{
    setWindowTitle(withoutAccessKey(Texts::get(appText::Preferences)));
    BtAcord_->setText(Texts::get(appText::OkButton));
    BtCancelar_->setText(Texts::get(appText::CancelButton));
    BtAplica_->setText(Texts::get(appText::ApplyButton));
    TbOpcions_->setTabText(0, Texts::get(appText::General));
    TbOpcions_->setTabText(1, Texts::get(appText::Language));
    TbOpcions_->setTabText(2, Texts::get(appText::OptionsTeam));
    // In the order of FolderKeys; the word is lower-cased because it ends a longer caption.
    const int kinds[3] = {appText::CompetitionWord, appText::QueryWord, appText::Picture};
    for (size_t row = 0; row < 3; ++row)
        LbFolder_[row]->setText(Texts::get(appText::PredeterminedLocationFiles) + QLatin1Char(' ') +
                                Texts::get(kinds[row]).toLower());
    LbTeam_[0]->setText(Texts::get(appText::GymnastsPerTeam));
    LbTeam_[1]->setText(Texts::get(appText::Compete));
    LbTeam_[2]->setText(Texts::get(appText::ScoreCount));
    ChSelNotesEquip_->setText(Texts::get(appText::SelectBestValues));
}

// Copies the whole of team_ into the widgets. It ends with loading_ false whatever it was before,
// so it must not be called in the middle of another loading stretch; the constructor calls it
// before starting its own.
void Preferencies::showTeamLists()
{
    loading_ = true;
    fillList(CbEquip_[0], team_.gymnasts());
    fillList(CbEquip_[1], team_.competing());
    fillList(CbEquip_[2], team_.counting());
    fillList(CbNotesEquip_, team_.best());
    ChSelNotesEquip_->setChecked(team_.selectBest());
    CbNotesEquip_->setEnabled(team_.selectBest());
    loading_ = false;
}

// The model takes the choice first, then all lists are filled from it again, so the boxes show the
// values and entries that the model now holds. List 0 is the gymnasts, 1 those competing, and any
// other number the counting scores.
void Preferencies::teamListChosen(int list, int value)
{
    if (loading_)
        return;
    if (list == 0)
        team_.chooseGymnasts(value);
    else if (list == 1)
        team_.chooseCompeting(value);
    else
        team_.chooseCounting(value);
    showTeamLists();
    // Apply is switched on but not off here, because a folder or language change may still be
    // waiting.
    if (team_.teamListsChanged())
        BtAplica_->setEnabled(true);
}

// Serves both a click on an option and a press on its picture; for the picture, setChecked does
// the ticking. Choosing the language in force also enables Apply, but BtAplica_Click then finds no
// change and leaves the language files alone.
void Preferencies::chooseLanguage(int language)
{
    if (language < 1 || language > 4)
        return;
    OpIdioma_[static_cast<size_t>(language - 1)]->setChecked(true);
    BtAplica_->setEnabled(true);
}

// Watches the three folder boxes and the four language pictures. The boxes are checked first and
// return from inside the loop, so what follows concerns the pictures.
bool Preferencies::eventFilter(QObject* watched, QEvent* event)
{
    for (size_t row = 0; row < TxCompe_.size(); ++row) {
        if (watched != TxCompe_[row])
            continue;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Typing is refused; the keys that move, leave or close pass (Tab, Shift+Tab, Enter,
            // Escape, the arrows).
            return isTypingKey(static_cast<QKeyEvent*>(event));
        default:
            return QDialog::eventFilter(watched, event);
        }
    }
    // The property is set on the pictures alone, so it identifies them without keeping a list.
    if (event->type() == QEvent::MouseButtonPress && watched->property("language").isValid()) {
        chooseLanguage(watched->property("language").toInt());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Preferencies::pickFolder(int row)
{
    // The picker starts from the folder on show. When it returns nothing the box stays unchanged;
    // otherwise setText enables Apply through textChanged.
    const auto chosen = PrefeDir::pick(this, TxCompe_[static_cast<size_t>(row)]->text());
    if (chosen)
        TxCompe_[static_cast<size_t>(row)]->setText(*chosen);
}

// Returns false after an error has been shown to the user. A failed write of the team values does
// not stop the language step. A failed language change returns at once: the folders are stored by
// then, Apply stays enabled, and the language can be tried again.
bool Preferencies::BtAplica_Click()
{
    BusyCursor busy;
    ProgramState& s = state();

    // 1. The folders.
    for (size_t row = 0; row < FolderKeys.size(); ++row)
        Settings::set(QStringLiteral("Preferencies"), QString::fromLatin1(FolderKeys[row]), TxCompe_[row]->text());
    if (MainWindowPort* main = MainWindowPort::current())
        main->setCompetitionFolder(TxCompe_[0]->text());

    // 2. The team values of the template.
    bool ok = true;
    if (templateRead_) {
        try {
            auto templ = Database::open(Paths::inProgram(competitionTemplateName()), s.ContrasenyaBDCompeticio);
            writeTeamValues(*templ, team_.values());
            // Reached when the write did not throw; after an error the model is not marked as
            // stored.
            team_.markStored();
        } catch (const DbError& e) {
            Prompter::current().error(Texts::get(appText::ControlTitle),
                                      Texts::join({Texts::get(appText::PreferencesNotSaved), e.message()}));
            ok = false;
        }
    }

    // 3. The language.
    int chosen = 0;
    // chosen stays 0 when the ticked option is the language in force or none is ticked. With
    // language_ 1 and option 2 ticked it becomes 3.
    for (int i = 0; i < 4; ++i)
        if (OpIdioma_[static_cast<size_t>(i)]->isChecked() && i + 1 != language_)
            chosen = i + 1;
    if (chosen == 0) {
        BtAplica_->setEnabled(false);
        return ok;
    }

    try {
        // Runs before the state and the captions change, so after an exception the program goes on
        // in the old language. The particular exceptions are caught before DbError, which takes
        // the database errors that remain.
        switchLanguage(programLanguageFiles(s), language_, chosen, shellHooks().ModificarIdiomaFormats);
    } catch (const LanguageNotPutBack& e) {
        Prompter::current().error(Texts::get(appText::ControlTitle),
                                  Texts::join({Texts::get(appText::LanguageNotPutBack), e.message()}));
        return false;
    } catch (const LanguageFileBusy& e) {
        // The file is named in the user's language; the engine's reason goes to the log.
        qWarning().noquote() << "Language change:" << e.file() << e.message();
        Prompter::current().error(Texts::get(appText::ControlTitle),
                                  Texts::join({Texts::get(appText::LanguageNotChanged),
                                               Texts::get(appText::FileNamedInUse).arg(QDir::toNativeSeparators(e.file()))}));
        return false;
    } catch (const LanguageFileUnusable& e) {
        // The file is named in the user's language; the engine's reason goes to the log.
        qWarning().noquote() << "Language change:" << e.file() << e.message();
        Prompter::current().error(Texts::get(appText::ControlTitle),
                                  Texts::join({Texts::get(appText::LanguageNotChanged),
                                               Texts::get(appText::TheFile) + QLatin1Char(' ') +
                                                   QDir::toNativeSeparators(e.file()) + Texts::get(appText::FaultyOrMissing)}));
        return false;
    } catch (const DbError& e) {
        Prompter::current().error(Texts::get(appText::ControlTitle),
                                  Texts::join({Texts::get(appText::LanguageNotChanged), e.message()}));
        return false;
    }
    s.setLanguage(chosen); // the setting was written with the files
    // Makes the new language the one that the next Apply compares with. The captions of the main
    // window and of this dialog are set after the state has changed.
    language_ = chosen;
    if (MainWindowPort* main = MainWindowPort::current())
        main->MDIStrings();
    Strings();
    BtAplica_->setEnabled(false);
    return ok;
}

// Apply's enabled state counts even while the button is hidden, as in first-run mode. When it is
// off, nothing is pending and the dialog just closes. When applying fails the dialog stays open,
// except on the first run, which goes on to accept().
void Preferencies::BtAcord_Click()
{
    if (BtAplica_->isEnabled() && !BtAplica_Click() && !firstRun_)
        return; // the user was told; the dialog stays open
    if (firstRun_) {
        // The first run settles the language even when the user kept the one proposed.
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(state().IdiomaActual));
        try {
            // Follows BtAplica_Click, so IdiomaActual already holds the language just chosen and
            // the categories are added for that one.
            auto general = openMasterLists(state());
            addFirstRunCategories(*general, state().IdiomaActual);
        } catch (const DbError&) {
            // the categories can be added in the master lists
            reportFailure(QStringLiteral("Preferencies::BtAcord_Click"), FailureReport::LogOnly);
        }
    }
    accept();
}

void Preferencies::BtCancelar_Click() { reject(); }

// Escape and BtCancelar_Click both arrive here. On the first run they count as OK, so the language
// is stored however the dialog is left. BtAcord_Click ends in accept(), so the two do not call
// each other in a circle.
void Preferencies::reject()
{
    if (firstRun_) {
        BtAcord_Click(); // always accepts on the first run
        return;
    }
    QDialog::reject();
}

// Hides the folder and team pages but does not switch them off: if the user picks a language,
// BtAplica_Click also stores the folders as filled in by the constructor and, when the template
// was read, the team values.
void Preferencies::setFirstRunMode()
{
    firstRun_ = true;
    showTab(TbOpcions_, 0, false);
    showTab(TbOpcions_, 2, false);
    TbOpcions_->setCurrentIndex(1);
    BtAplica_->hide();
    BtCancelar_->hide();
    // The focus starts on the language ticked (the first when none is): the arrows choose another.
    QRadioButton* ticked = OpIdioma_[0];
    for (QRadioButton* option : OpIdioma_)
        if (option->isChecked())
            ticked = option;
    ticked->setFocus();
    // The language is the window's only field and OK its only button: Enter on the language
    // takes it at once, rather than walking onto OK first.
    for (QRadioButton* option : OpIdioma_)
        enterPresses(option, BtAcord_);
}

} // namespace kta
