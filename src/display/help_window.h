#pragma once
// AjudaPanel: the keyboard help of the public display, a small frameless window over it that
// lists the display's keys in the current language, in the colours of the screen on show;
// Space or a click on its "X" closes it. Its lines are built by helpLines without a window.

#include <QColor>
#include <QDialog>
#include <QString>
#include <array>

class QLabel;

namespace kta {

// A menu caption without its first access-key mark ("&Options" gives "Options"); a text
// without one stays as it is.
QString DepudarCadena(const QString& text);

struct HelpLines {
    static constexpr int Count = 23;
    QString title; // LbTitol(0)
    QString about; // LbTitol(1): the screen the help is about
    std::array<QString, Count> lines; // LbAjuda(0 to 22); an empty line is hidden
};

// The help about the scoreboard (the gymnast keys) or about the lists and the other screens
// (the paging keys), in a language 1 to 4.
HelpLines helpLines(bool scoreboard, int language);

class AjudaPanel : public QDialog {
    Q_OBJECT
public:
    // Over the display window, in the background colour of its screen on show.
    AjudaPanel(QWidget* display, bool scoreboard, const QColor& background);

    std::array<QLabel*, 2> LbTitol{};
    std::array<QLabel*, HelpLines::Count> LbAjuda{};
    QLabel* LbTancar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kta
