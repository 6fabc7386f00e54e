#include "main_window.h"

#include <QMdiArea>

namespace kta {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quorix"));
    setCentralWidget(mdiArea_);
    resize(1024, 700);
}

} // namespace kta
