// Every text the display names exists in the four languages.

#include "test_support.h"

TEST(DisplayTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(DISPLAY_TEXTS_HEADER));
}
