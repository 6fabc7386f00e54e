// Every text the display layout editor and its resources windows name exists in the four
// languages.

#include "test_support.h"

TEST(DisplayEditorTexts, EveryNamedTextExistsInEveryLanguage)
{
    kta::test::expectNamedTextsExist(QStringLiteral(DISPLAYEDITOR_TEXTS_HEADER));
}
