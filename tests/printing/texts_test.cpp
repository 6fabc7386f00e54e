// Every text this library names exists in the four languages.

#include "test_support.h"

TEST(PrintingTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(PRINTING_TEXTS_HEADER));
}
