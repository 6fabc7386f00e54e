// Every text the format editor names exists in the four languages.

#include "test_support.h"

TEST(FormatsTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(FORMATS_TEXTS_HEADER));
}
