// Every text this library names exists in the four languages.

#include "test_support.h"

TEST(ExportTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(EXPORT_TEXTS_HEADER));
}
