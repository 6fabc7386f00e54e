#pragma once
// A key rule that watches every event of the program: one filter of its kind, installed on the
// application the first time it is asked for (once there is an application).
#include <QCoreApplication>
#include <QPointer>

namespace kta {

template <class Filter>
void installProgramWide()
{
    static QPointer<Filter> installed;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace kta
