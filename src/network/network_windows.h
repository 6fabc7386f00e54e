#pragma once
// The two small windows of the networked organizer: ConectBD, the computers that share the
// open competition file (from their heartbeats), and Buscar, the box of the next-gymnast
// countdown on an apparatus computer or of a plain wait message.

#include "network/countdown.h"

#include <QDialog>
#include <QElapsedTimer>

class QAction;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace kta {

class Database;

// ConectBD: modal; one row per computer heard on the file.
class ConectBD : public QDialog {
    Q_OBJECT
public:
    // title: the competition's title; usCaption: the caption of the button that opened it.
    // competition: the organizer's connection; on a server, the list is of the computers
    // connected there.
    ConectBD(QString competitionFile, const QString& title, const QString& usCaption, QWidget* parent = nullptr,
             Database* competition = nullptr);

    // Fills the list again from the heartbeats beside the file (or the server's connections).
    void LlistarUsuarisConnectats();

    QToolBar* Toolbar1 = nullptr;
    QAction* act = nullptr;
    QAction* sor = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    QString file_;
    Database* competition_ = nullptr;
    QString where_;       // the status line: the file, and the server the list comes from
    QString unreachable_; // the status line when the server's list cannot be read
};

// Buscar: a box without title-bar buttons.
class Buscar : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        Countdown, // "Next gymnast ...", the bar filling once a second, closed at the end
        Wait,      // a message the caller writes and a bar the caller fills; the caller closes it
    };
    // intervalMs: the tablets timer's interval, which gives the countdown's length.
    Buscar(Mode mode, int intervalMs, QWidget* parent = nullptr);

    void setMessage(const QString& text);
    // The wait mode's bar (0 to 100); hidden until first set.
    void setProgress(int percent);
    Mode mode() const { return mode_; }
    // The share the countdown's bar shows now.
    int shownPercent() const;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolBar* TbPas = nullptr;
    QTimer* Timer1 = nullptr;

    // The countdown's clock, for the tests: the time elapsed since it started.
    void setElapsedSource(std::function<qint64()> elapsed) { elapsed_ = std::move(elapsed); }
    // One tick of Timer1 (also called by the timer).
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The box's fixed size: its own size, or more when its contents ask for it.
    void fit();

    Mode mode_;
    Countdown countdown_;
    QElapsedTimer clock_;
    std::function<qint64()> elapsed_;
    bool started_ = false;
};

} // namespace kta
