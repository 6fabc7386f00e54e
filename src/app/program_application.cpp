#include "app/program_application.h"

#include "common/failure_guard.h"

#include <QEvent>
#include <QMetaEnum>
#include <QScopedValueRollback>

namespace kta {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    // Taken before the handler runs, which may delete the receiver on its way to failing.
    const QMetaObject* kind = receiver ? receiver->metaObject() : nullptr;
    const QEvent::Type type = event ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString where = QString::fromLatin1(kind ? kind->className() : "") + QLatin1Char(' ') +
                              QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
        const FailureReport report = telling_ ? FailureReport::LogOnly : FailureReport::TellUser;
        const QScopedValueRollback<bool> once(telling_, true);
        try {
            reportFailure(where, report);
        } catch (...) {
            // Nothing more can be told: the program goes on.
        }
        return false;
    }
}

} // namespace kta
