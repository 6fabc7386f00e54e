// Every text this library names exists in the four languages.

#include "test_support.h"

TEST(NetworkTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(NETWORK_TEXTS_HEADER));
}
