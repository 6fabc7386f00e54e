// The page part's date and time of day as the platform writes them. This suite runs on a
// platform set to American English, which writes a time on a 12-hour clock and a date month
// first, so that the platform's own forms tell apart from any fixed one.

#include "common/dates.h"
#include "common/program_state.h"
#include "printing/print_members.h"
#include "printing/print_plan.h"
#include "printing/print_window_model.h"
#include "print_fixture.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

using namespace kta;
using namespace kta::print;

namespace {

using PlatformClock = test::PrintFixture;

TEST_F(PlatformClock, TimeOfDayInALocalesLongFormWithoutItsTimeZone)
{
    const QTime morning(9, 5, 3), evening(21, 5, 3);
    const struct {
        const char* locale;
        const char* morning;
        const char* evening;
    } cases[] = {
        {"en_US", "9:05:03 AM", "9:05:03 PM"},
        {"ca_ES", "9:05:03", "21:05:03"},
        {"es_ES", "9:05:03", "21:05:03"},
        {"pt_BR", "09:05:03", "21:05:03"},
        {"C", "09:05:03", "21:05:03"},
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(timeOfDayText(locale, morning), QString::fromLatin1(c.morning)) << c.locale;
        EXPECT_EQ(timeOfDayText(locale, evening), QString::fromLatin1(c.evening)) << c.locale;
    }
}

TEST_F(PlatformClock, TheListPrintedFromThePrintWindowShowsTodayAndTheTimeAsThePlatformWritesThem)
{
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("en_US")) << "the suite runs in American English";
    resetState();
    state().IdiomaActual = 1;
    settings(QStringLiteral("FormatLlistatGim"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    element(QStringLiteral("FormatLlistatGim"), 1,
            {{"NomCamp", QStringLiteral("DATA ACTUAL")}, {"LiniaInicial", 5}, {"ColumnaInicial", 10}});
    element(QStringLiteral("FormatLlistatGim"), 1,
            {{"NomCamp", QStringLiteral("HORA ACTUAL")}, {"LiniaInicial", 5}, {"ColumnaInicial", 60}});
    element(QStringLiteral("CosLlistatGim"), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
    insert(*compe, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Abril, Ona")}, {"Licencia", 1}});

    PrintRequest request;
    request.from = PrintRequest::From::Organizer;
    PrintWindowModel::Opening o;
    o.request = request;
    o.state = &state();
    o.formats = formats.get();
    o.competition = compe.get();
    PrintWindowModel m(o);
    const QDate today = QDate::currentDate();
    RecordingTarget target;
    const PrintChoices c = m.printChoices();
    executePlan(planPrint(m.planChoices(), *book, c, compe.get()), c, m.sources(), *book, target,
                memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), false), {});
    ASSERT_EQ(target.documents.size(), 1u);
    const QStringList texts = target.documents[0]->textValues();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('|')).toStdString();
    // Month first, and a 12-hour clock without a leading zero and without a time zone.
    EXPECT_EQ(texts[0], QLocale::system().toString(today, QLocale::ShortFormat));
    EXPECT_TRUE(texts[0].startsWith(QString::number(today.month()) + QLatin1Char('/'))) << texts[0].toStdString();
    static const QRegularExpression twelveHours(QStringLiteral("^([1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9] (AM|PM)$"));
    EXPECT_TRUE(twelveHours.match(texts[1]).hasMatch()) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Abril, Ona"));
}

} // namespace
