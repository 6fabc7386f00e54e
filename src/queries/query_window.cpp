/*
 * Puts a view over QuerySession, which holds the list of competitions, the options and the state
 * of the commands. Handlers that change the list, build or save call the session and then sync,
 * which copies its title, enabled flags and selected row into the widgets. The build runs inside
 * its click handler and lets events through while it works, so busy_ keeps the commands and the
 * closing shut until it ends. File dialogs and main window services are function objects held by
 * the window, with their defaults defined here.
 */
#include "queries/query_window.h"

#include "app/app_texts.h"
#include "input/activation_step.h"
#include "input/focus_return.h"
#include "app/main_window_port.h"
#include "app/open_dialog.h"
#include "app/progress_box.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/texts.h"
#include "queries/criteria_window.h"
#include "queries/data_check_window.h"
#include "queries/options_dialog.h"
#include "queries/queries_texts.h"
#include "rankviews/options_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace kta {

namespace {

// Drops the first character whatever it is; an empty text stays empty.
QString withoutFirst(const QString& text) { return text.mid(1); }

QString fileFilter() { return Texts::get(queryText::Files) + QStringLiteral(" Quorix (*.mdb)"); }

// The title joins two captions, each without its first character. A cancelled dialog returns an
// empty string, which BtAfegir_Click takes as nothing chosen.
QString defaultAddChooser(QWidget* parent, const QString& startFolder)
{
    const QString title =
        withoutFirst(Texts::get(queryText::Add)) + QLatin1Char(' ') + withoutFirst(Texts::get(queryText::File));
    return QFileDialog::getOpenFileName(parent, title, dialogStartFolder(startFolder), fileFilter());
}

QString defaultSaveChooser(QWidget* parent, const QString& proposed)
{
    const MainWindowPort* main = MainWindowPort::current();
    // With no main window the folder is empty. It matters only when no name is proposed: a
    // proposed path brings its own folder and file name.
    const QString folder = main ? main->queryFolder() : QString();
    return chooseSaveFile(parent, Texts::get(queryText::SaveQueryAs), proposed.isEmpty() ? folder : proposed,
                          proposed.isEmpty() ? QString() : QFileInfo(proposed).fileName(), fileFilter(),
                          QStringLiteral(".mdb"));
}

// The caption of the save button: "&" before the first word of "Save query as", or in English
// after its first two letters.
QString saveCaption()
{
    // With the text "Save query as" the word is "Save": language 3 gives "Sa&ve", the other
    // languages put the "&" in front of their first word.
    const QString text = Texts::get(queryText::SaveQueryAs);
    const QString word = text.section(QLatin1Char(' '), 0, 0);
    if (Texts::language() == 3)
        return word.left(2) + QLatin1Char('&') + word.mid(2);
    return QLatin1Char('&') + word;
}

} // namespace

// Each service looks up the main window when it is called, not when it is set, and does nothing if
// there is none then.
Consulta::ShellServices Consulta::defaultServices()
{
    ShellServices s;
    s.closeRankingWindows = [] {
        if (MainWindowPort* main = MainWindowPort::current())
            main->TancarFormularis();
    };
    s.save.addToRecentFiles = [] {
        if (MainWindowPort* main = MainWindowPort::current())
            main->ActualitzarFitxersRecents();
    };
    s.save.refreshMenus = [] {
        if (MainWindowPort* main = MainWindowPort::current()) {
            main->RefrescarLlistats = 1;
            main->ControlRegistresBtnMnuInsert();
        }
    };
    // The check window gets the paths in list order, read when the check runs, and exec holds the
    // build until the user closes it.
    s.dataCheck = [](QWidget* parent, Database& work, QuerySession& session) {
        QStringList paths;
        for (const QueryEntry& e : session.list.entries())
            paths << e.path;
        ConsulControl window(work, paths, session.options.values.subTeams, parent);
        window.exec();
    };
    s.criteria = [](QWidget* parent, QuerySession& session) {
        Criteri window(session.NomCriteri, parent);
        window.exec();
    };
    // Reloads only options that were already loaded; otherwise there is nothing in memory to bring
    // up to date.
    s.save.reloadRankingOptions = [] {
        if (rankingOptionsLoaded())
            reloadRankingOptions();
    };
    return s;
}

// Builds the widgets, connects them and only then loads the session. session_ is a member, so the
// list model it owns lives as long as the view's use of it.
Consulta::Consulta(ProgramState& st, QWidget* parent, FileChoosers choosers, ShellServices services)
    : ClosingDialog(parent), st_(st), session_(st), choosers_(std::move(choosers)), services_(std::move(services))
{
    setObjectName(QStringLiteral("Consulta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A chooser left empty gets the real dialog, so a caller can replace just one of the two.
    if (!choosers_.add)
        choosers_.add = defaultAddChooser;
    if (!choosers_.save)
        choosers_.save = defaultSaveChooser;

    LbTitol_ = new QLabel(this);
    LbTitol_->setObjectName(QStringLiteral("LbTitol"));
    QFont bold = LbTitol_->font();
    bold.setBold(true);
    LbTitol_->setFont(bold);
    LbTitol_->setStyleSheet(QStringLiteral("color: blue"));
    LsTitol_ = new QListView(this);
    LsTitol_->setObjectName(QStringLiteral("LsTitol"));
    LsTitol_->setModel(&session_.list);
    LsTitol_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsTitol_->setSelectionMode(QAbstractItemView::SingleSelection);
    LsTitol_->setMinimumSize(400, 277);

    auto make = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog Qt makes push buttons auto-default, and Enter could then press one the user
        // did not mean, such as the delete button.
        b->setAutoDefault(false);
        return b;
    };
    BtCrear_ = make("BtCrear");
    BtOpcions_ = make("BtOpcions");
    BtCriteri_ = make("BtCriteri");
    BtDesar_ = make("BtDesar");
    BtAnular_ = make("BtAnular");
    BtNova_ = make("BtNova");
    BtAfegir_ = make("BtAfegir");
    BtBorrar_ = make("BtBorrar");

    auto* left = new QVBoxLayout;
    left->addWidget(LbTitol_);
    left->addWidget(LsTitol_, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(BtNova_);
    under->addWidget(BtAfegir_);
    under->addWidget(BtBorrar_);
    under->addStretch();
    left->addLayout(under);
    auto* right = new QVBoxLayout;
    // Leaves a gap as high as the title, so that the first button starts about level with the list
    // and not with the title above it.
    right->addSpacing(LbTitol_->sizeHint().height());
    for (QPushButton* b : {BtCrear_, BtOpcions_, BtCriteri_, BtDesar_, BtAnular_})
        right->addWidget(b);
    right->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);

    connect(BtNova_, &QPushButton::clicked, this, &Consulta::BtNova_Click);
    connect(BtAfegir_, &QPushButton::clicked, this, &Consulta::BtAfegir_Click);
    connect(BtBorrar_, &QPushButton::clicked, this, &Consulta::BtBorrar_Click);
    connect(BtCrear_, &QPushButton::clicked, this, &Consulta::BtCrear_Click);
    connect(BtDesar_, &QPushButton::clicked, this, &Consulta::BtDesar_Click);
    connect(BtAnular_, &QPushButton::clicked, this, &Consulta::BtAnular_Click);
    connect(BtOpcions_, &QPushButton::clicked, this, &Consulta::BtOpcions_Click);
    connect(BtCriteri_, &QPushButton::clicked, this, &Consulta::BtCriteri_Click);
    // Keeps the session's selection equal to the view's current row, with -1 for none.
    // BtBorrar_Click passes no row, so the removal depends on this being up to date.
    connect(LsTitol_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { session_.selected = current.isValid() ? current.row() : -1; });

    // Load.
    if (services_.closeRankingWindows)
        services_.closeRankingWindows();
    // Captions, list and title are filled in before the size is fixed and the window placed, so
    // that both steps work on the finished contents.
    Strings();
    session_.load();
    sync();
    fixDialogSize(this);
    placeDialog(this);
    // Each time the window becomes active, Cancel takes the focus while Save is disabled.
    onEveryActivation(this, [this] {
        if (!BtDesar_->isEnabled())
            BtAnular_->setFocus(Qt::ActiveWindowFocusReason);
    });
}

// Finds a button by the object name given in the constructor, such as "BtCrear"; an unknown name
// gives a null pointer.
QPushButton* Consulta::button(const QString& name) const { return findChild<QPushButton*>(name); }

void Consulta::Strings()
{
    setWindowTitle(withoutFirst(Texts::get(appText::QueriesMenu)));
    BtDesar_->setText(saveCaption());
    const QString query = Texts::get(queryText::Query);
    // Puts the shortcut on the second letter: "Query" becomes "Q&uery".
    BtCrear_->setText(query.left(1) + QLatin1Char('&') + query.mid(1));
    BtAnular_->setText(Texts::get(queryText::Close));
    BtBorrar_->setText(Texts::get(queryText::Delete));
    BtOpcions_->setText(Texts::get(queryText::Options));
    BtAfegir_->setText(Texts::get(queryText::Add));
    BtCriteri_->setText(Texts::get(queryText::Criterion));
    BtNova_->setText(QLatin1Char('&') + Texts::get(queryText::New));
}

// The one place where the session's state reaches the widgets, to be called after a session call
// that may change it. While busy_ is set it disables all the buttons, whatever the session allows.
void Consulta::sync()
{
    LbTitol_->setText(session_.LbTitol);
    BtCrear_->setEnabled(session_.crearEnabled && !busy_);
    BtBorrar_->setEnabled(session_.borrarEnabled && !busy_);
    BtDesar_->setEnabled(session_.desarEnabled && !busy_);
    BtCriteri_->setEnabled(static_cast<bool>(services_.criteria) && !busy_);
    for (QPushButton* b : {BtOpcions_, BtNova_, BtAfegir_, BtAnular_})
        b->setEnabled(!busy_);
    // The row is checked against the list, since a removal may leave it out of range. Setting the
    // current index comes back through currentChanged and stores the same row in the session.
    const int row = session_.selected;
    if (row >= 0 && row < session_.competitions())
        LsTitol_->setCurrentIndex(session_.list.index(row));
    else
        LsTitol_->clearSelection();
}

void Consulta::showEvent(QShowEvent* event)
{
    ClosingDialog::showEvent(event);
    reactivate();
}

// The test reads the button, not the session, so sync must have run first if the session changed.
// With Save enabled only the window's activation is taken back and the focus is left alone.
void Consulta::reactivate()
{
    if (!BtDesar_->isEnabled())
        takeBackFocus(BtAnular_);
    else
        takeBackActivation(this);
}

void Consulta::BtNova_Click()
{
    session_.BtNova();
    sync();
}

void Consulta::BtAfegir_Click()
{
    const QString chosen = choosers_.add(this, session_.CarpetaAfegir);
    if (chosen.isEmpty())
        return;
    // The outcome is not looked at here; sync shows the list and title as the session left them,
    // whether or not the file was added.
    session_.addFile(chosen);
    sync();
}

void Consulta::BtBorrar_Click()
{
    session_.BtBorrar();
    sync();
    LsTitol_->setFocus();
}

void Consulta::BtCrear_Click()
{
    // The build lets events through and can open dialogs, so a second call could arrive while the
    // first is running; busy_ turns it away. An empty list has nothing to build.
    if (busy_ || session_.competitions() == 0)
        return;
    // Set before sync, which reads it to disable the buttons.
    busy_ = true;
    sync();
    const QString kept = LbTitol_->text();
    // While the build runs the title shows its phase in the buttons' colour.
    LbTitol_->setStyleSheet(QString());
    LbTitol_->setForegroundRole(QPalette::ButtonText);
    // A question of the build (a missing criterion, excluded gymnasts) comes with the progress
    // out of sight, never under it.
    ProgressBox progress(windowTitle(), 0, 100, std::chrono::milliseconds(300), this);
    // Held in an optional so that the hourglass can end right after the build, before the widgets
    // are restored, and not at the end of the function.
    std::optional<BusyCursor> busy(std::in_place);
    QueryBuildHooks hooks;
    // The percentage is held within 0 to 100 for the progress box. Events are processed so that
    // the window repaints, but without user input, which must not reach it in the middle of a
    // build.
    hooks.progress = [&progress](int percent) {
        progress.setValue(qBound(0, percent, 100));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.caption = [this, &progress](const QString& caption) {
        LbTitol_->setText(caption);
        progress.setLabelText(caption);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The competition being read is the list's selected entry.
    hooks.reading = [this](int entry) {
        // Moving the current entry also changes session_.selected through currentChanged, so after
        // the build the selection stays on the last competition read.
        LsTitol_->setCurrentIndex(session_.list.index(entry));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (services_.dataCheck)
        hooks.dataCheck = [this, &progress](Database& work) {
            // The check window takes over: the progress is put away until the selection.
            const BusyCursor::Pause checked;
            progress.reset();
            services_.dataCheck(this, work, session_);
        };
    // The hourglass lasts as long as the build.
    const QueryBuildResult r = session_.BtCrear(hooks);
    busy.reset();
    progress.reset();
    // Must be cleared before sync, or the buttons would stay disabled.
    busy_ = false;
    LbTitol_->setStyleSheet(QStringLiteral("color: blue"));
    LbTitol_->setText(kept);
    sync();
    // A build that gave something to save hands the focus to Save; any other (stopped, or with
    // nothing selected) leaves the window as it comes back from a dialog.
    if (r.ok && !r.SeleccioBuida)
        BtDesar_->setFocus();
    else
        reactivate();
}

// Shared by the save button and the closing. A cancelled dialog still goes to the session, which
// takes the empty name as a cancel, and the result then says not saved.
bool Consulta::save()
{
    const QString chosen = choosers_.save(this, session_.Tag);
    const QuerySaveResult r = session_.BtDesar(chosen, services_.save);
    sync();
    return r.saved;
}

void Consulta::BtDesar_Click()
{
    save();
    // The focus goes to the close button whether or not the save took place.
    BtAnular_->setFocus();
}

void Consulta::BtAnular_Click() { reject(); }

// Returns true to let the window close and false to keep it open.
bool Consulta::closingSteps(int)
{
    // No closing during a build: the handler on the stack still uses this window, its progress box
    // and its session.
    if (busy_)
        return false;
    switch (session_.BtAnular()) {
    case QuerySession::CloseStep::Stay:
        sync();
        return false;
    case QuerySession::CloseStep::SaveFirst:
        // A save that did not happen (cancelled or refused) keeps the window and its build.
        return save();
    case QuerySession::CloseStep::Close:
        break;
    }
    return true;
}

void Consulta::BtOpcions_Click()
{
    {
        // The inner block destroys the dialog before reactivate takes the focus back.
        OpConsul dialog(session_.options, session_.competitions(), this);
        dialog.exec();
    }
    reactivate();
}

void Consulta::BtCriteri_Click()
{
    // sync disables the button without this service, but the handler is public and can be called
    // directly.
    if (!services_.criteria)
        return;
    services_.criteria(this, session_);
    reactivate();
}

// The window lives on the stack and exec blocks, so the call returns once it is closed and its
// session is gone.
void showQueryWindow(QWidget* parent)
{
    Consulta window(state(), parent);
    window.exec();
}

} // namespace kta
