// Every text this library names exists in the four languages.

#include "common/texts.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kta;

TEST(NetworkTexts, EveryNamedTextExistsInEveryLanguage)
{
    QFile header(QStringLiteral(NETWORK_TEXTS_HEADER));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(header.readAll());
    const QRegularExpression constant(QStringLiteral("constexpr int (\\w+) = (\\d+);"));
    int named = 0;
    for (auto it = constant.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        ++named;
        for (int language = 1; language <= Texts::Languages; ++language)
            EXPECT_TRUE(Texts::has(m.captured(2).toInt(), language))
                << m.captured(1).toStdString() << " " << m.captured(2).toStdString() << " language " << language;
    }
    EXPECT_GT(named, 0);
}
