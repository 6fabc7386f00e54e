#pragma once
// Consulta: the query window, where a query is put together (the list of competitions, the
// options, the points criterion), built and saved. A thin view over QuerySession.

#include "input/closing_dialog.h"
#include "queries/query_session.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListView;
class QPushButton;

namespace kta {

class Consulta : public ClosingDialog {
    Q_OBJECT
public:
    // The file dialogs, replaceable (tests): the file to add, from a start folder, and the name
    // to save under, proposing a path; each gives an empty text when cancelled.
    struct FileChoosers {
        std::function<QString(QWidget* parent, const QString& startFolder)> add;
        std::function<QString(QWidget* parent, const QString& proposed)> save;
    };
    // The main window's services the window calls (the ranking windows closed at load, the
    // recent files, the menu refresh, the ranking options); by default the main window's own.
    struct ShellServices {
        std::function<void()> closeRankingWindows;
        QuerySaveHooks save;
        // The data check of a build, shown modally on the work file.
        std::function<void(QWidget* parent, Database& work, QuerySession& session)> dataCheck;
        // The points criteria dialog.
        std::function<void(QWidget* parent, QuerySession& session)> criteria;
    };

    explicit Consulta(ProgramState& st, QWidget* parent = nullptr, FileChoosers choosers = {},
                      ShellServices services = defaultServices());

    static ShellServices defaultServices();

    QuerySession& session() { return session_; }

    // The window's commands, as their buttons run them.
    void BtNova_Click();
    void BtAfegir_Click();
    void BtBorrar_Click();
    void BtCrear_Click();
    void BtDesar_Click();
    void BtAnular_Click();
    void BtOpcions_Click();
    void BtCriteri_Click();

    // The captions of the current language.
    void Strings();

    QPushButton* button(const QString& name) const;
    QListView* list() const { return LsTitol_; }
    QLabel* titleLabel() const { return LbTitol_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Closing (the close button, the close box, Escape): a build not saved asks to be saved.
    bool closingSteps(int result) override;

private:
    void sync();
    bool save(); // true when saved
    // The window active again (shown, or back from a dialog it opened): with nothing to save,
    // the focus goes to the close button.
    void reactivate();

    ProgramState& st_;
    QuerySession session_;
    FileChoosers choosers_;
    ShellServices services_;
    QLabel* LbTitol_;
    QListView* LsTitol_;
    QPushButton* BtCrear_;
    QPushButton* BtOpcions_;
    QPushButton* BtCriteri_;
    QPushButton* BtDesar_;
    QPushButton* BtAnular_;
    QPushButton* BtNova_;
    QPushButton* BtAfegir_;
    QPushButton* BtBorrar_;
    bool busy_ = false;
};

// The query menu command: the query window, modal.
void showQueryWindow(QWidget* parent);

} // namespace kta
