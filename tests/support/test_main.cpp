#include <gtest/gtest.h>
#ifdef QUORIX_TEST_WIDGETS
#include "input/dialog_keys.h"

#include <QApplication>
using TestApplication = QApplication;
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
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA-tests"));
#ifdef QUORIX_TEST_WIDGETS
    // The program's rule for Enter in its dialogs holds in every widget suite, as it does in
    // the program.
    kta::installDialogKeys();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
