#include <gtest/gtest.h>
#ifdef QUORIX_TEST_WIDGETS
#include "input/dialog_keys.h"
#include "input/typed_ahead.h"

#ifdef QUORIX_TEST_PROGRAM_APP
#include "app/program_application.h"
using TestApplication = kta::ProgramApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef QUORIX_TEST_SCREENS
    // The offscreen platform with the screens this suite is about.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + QUORIX_TEST_SCREENS);
#endif
#ifdef QUORIX_TEST_LOCALE
    // The platform's locale this suite is about, read by the application as it starts.
    qputenv("LC_ALL", QUORIX_TEST_LOCALE);
#endif
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA-tests"));
#ifdef QUORIX_TEST_WIDGETS
    // The program's rules for Enter in its dialogs and for the keys typed for a window not yet
    // active hold in every widget suite, as they do in the program.
    kta::installDialogKeys();
    kta::installHeldKeys();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
