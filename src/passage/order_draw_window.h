#pragma once
// Form25: the draw of the order of passage, and Form28: the predefined order of the groups.

#include "passage/order_draw.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kta {

class Database;
class OrderEditor;
class Form28;

class Form25 : public QDialog {
    Q_OBJECT
public:
    Form25(OrderEditor& editor, Database& db, QWidget* parent = nullptr);
    ~Form25() override;

    // The options as the controls show them.
    DrawOptions options() const;
    // The plan of the options shown (SortejarOrdreDePas): writes TxPanel and the chooser
    // values it changes; false when the draw must not run.
    bool plan();
    // The draw (BtAcord).
    void draw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool plan(bool quiet);
    // The plan again after an option changed, while the window is shown: no message box, and
    // the options stay as chosen when it is refused.
    void replan();
    void groupingChanged();
    void dropPredefined();
    // The window active again (shown, or back from the predefined order): the warning about the
    // groupings once, then the plan of the options shown.
    void reactivate();

    OrderEditor& editor_;
    Database& db_;
    DrawPlan plan_;
    bool planning_ = false;
    QString AvisAgrupaments;
    QPointer<Form28> predefined_;

public:
    // The controls, for the tests that drive the window.
    QLabel* LbClas = nullptr;
    QComboBox* CbSub = nullptr;
    QComboBox* CbDes = nullptr;
    QCheckBox* ChDes = nullptr;
    QGroupBox* FrAgrupa = nullptr;
    QRadioButton* OpSorteig[4] = {};
    QGroupBox* FrEquip = nullptr;
    QCheckBox* ChAuto = nullptr;
    QSpinBox* TxNum = nullptr;
    QRadioButton* OpOrdre[3] = {};
    QPushButton* BtOrdreSele = nullptr;
    QCheckBox* ChExacte = nullptr;
    QLabel* LbTxGrup = nullptr;
    QComboBox* CbGrup = nullptr;
    QPlainTextEdit* TxPanel = nullptr;
    QProgressBar* PnCent = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;
    QPushButton* BtTest = nullptr;
};

// The predefined order: the values of the grouping field moved, in the wanted order, from the
// left list to the right one.
class Form28 : public QDialog {
    Q_OBJECT
public:
    // field: "grup", "categoria" or "club".
    Form28(Database& db, const QString& field, const QString& caption, QWidget* parent = nullptr);
    QStringList chosen() const;
    // Confirms (BtImSortir): asks about values left out; true when the window may close.
    bool confirm();

    // The question about values left out, in the current language.
    static QString leftOutQuestion(const QString& field, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape, the close box and the window manager's close key leave as the OK button does:
    // through the question about the values left out.
    void reject() override;

private:
    void move(QListWidget* from, QListWidget* to);
    QString field_;
    QListWidget* LsImLlistat = nullptr;
    QListWidget* LsImSeleccio = nullptr;
};

} // namespace kta
