#pragma once

#include <QMainWindow>

class QMdiArea;

namespace kta {

// The main window: the multiple-document frame that holds every child window.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};

} // namespace kta
