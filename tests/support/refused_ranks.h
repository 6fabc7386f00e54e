#pragma once
// A ranking run the competition file refuses, for the window tests: a trigger aborts the rank
// writes with "file locked", as a locked or read-only file would; and the one message the
// windows give for it.

#include "common/database.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "ranking/ranking_texts.h"

#include <QString>
#include <gtest/gtest.h>

namespace kta::test {

// `when` names the statement refused; nullptr or an empty text takes the refusal away.
inline void refuseRankWrites(Database& db, const char* when = "BEFORE UPDATE OF RanTot ON gim")
{
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refused"));
    if (when && *when)
        db.exec(QStringLiteral("CREATE TRIGGER refused %1 BEGIN SELECT RAISE(ABORT, 'file locked'); END")
                    .arg(QLatin1String(when)));
}

// Told once: an error box under the window's title, the rankings not computed and the failure.
inline void expectRanksNotComputedTold(const ScriptedPrompter& prompter, const QString& title)
{
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].title, title);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(rankingText::RanksNotComputed)))
        << prompter.asked()[0].text.toStdString();
    EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("file locked")))
        << prompter.asked()[0].text.toStdString();
}

} // namespace kta::test
