#include "queries/criteria.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "queries/queries_texts.h"
#include "queries/query_build.h"

namespace kta {

namespace {

const QString kSection = QStringLiteral("Criteri de puntuacio");
const QString kKey = QStringLiteral("NomCriteri");

} // namespace

QStringList PointsCriteria::names()
{
    QStringList out;
    for (const Row& r : db_.select(QStringLiteral("SELECT \"Nom\" FROM \"Puntuacio\" WHERE \"Nom\" IS NOT NULL AND \"Nom\" <> '' "
                                                  "GROUP BY \"Nom\" ORDER BY \"Nom\" COLLATE UNOCASE, \"Nom\"")))
        out << r.text(QStringLiteral("Nom"));
    return out;
}

int PointsCriteria::initialIndex(const QStringList& names, const QString& nomCriteri)
{
    const QString sought = !nomCriteri.isEmpty() ? nomCriteri : Settings::get(kSection, kKey);
    if (sought.isEmpty())
        return names.isEmpty() ? -1 : 0;
    const int at = static_cast<int>(names.indexOf(sought));
    return at >= 0 ? at : (names.isEmpty() ? -1 : 0);
}

bool PointsCriteria::isBuiltIn(const QString& name) { return name == builtInCriterion(); }

std::vector<std::pair<int, QVariant>> PointsCriteria::positions(const QString& name)
{
    std::vector<std::pair<int, QVariant>> out;
    for (const Row& r : db_.select(QStringLiteral("SELECT \"NumPunt\", \"NumVal\" FROM \"Puntuacio\" WHERE \"Nom\" = ? "
                                                  "ORDER BY \"NumPunt\""),
                                   {name}))
        out.emplace_back(r[0].toInt(), r[1]);
    return out;
}

bool PointsCriteria::acceptsKey(const QString& name, QChar key)
{
    if (isBuiltIn(name))
        return false;
    return key.isDigit() || key == QChar(0x08) || key == QChar(0x1B);
}

std::optional<QVariant> PointsCriteria::typedPoints(const QString& typed)
{
    for (QChar c : typed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = true;
    const QVariant value = typed.isEmpty() ? QVariant() : QVariant(typed.toLongLong(&ok));
    if (!ok)
        return std::nullopt;
    return value;
}

bool PointsCriteria::setPoints(const QString& name, int position, const QString& typed)
{
    const std::optional<QVariant> value = typedPoints(typed);
    if (isBuiltIn(name) || !value)
        return false;
    return db_.exec(QStringLiteral("UPDATE \"Puntuacio\" SET \"NumVal\" = ? WHERE \"Nom\" = ? AND \"NumPunt\" = ?"),
                    {*value, name, position}) > 0;
}

QString PointsCriteria::typedName(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QChar(0x00B4));
    return out;
}

PointsCriteria::Creation PointsCriteria::create(const QString& name, int positions)
{
    if (positions <= 0 || name.isEmpty())
        return Creation::Closed;
    const QString upper = name.toUpper();
    if (upper == QLatin1String("QUORIX") || upper == QLatin1String("(QUORIX)")) {
        Prompter::current().error(Texts::get(queryText::NameControl), Texts::get(queryText::QuorixNameRefused));
        return Creation::Refused;
    }
    if (db_.scalar(QStringLiteral("SELECT count(*) FROM \"Puntuacio\" WHERE \"Nom\" = ? COLLATE UNOCASE"), {name}).toInt() > 0) {
        Prompter::current().error(Texts::get(queryText::NameControl), Texts::get(queryText::NameInUse));
        return Creation::Refused;
    }
    positions = std::min(positions, 999);
    Transaction t(db_);
    Statement st = db_.prepare(QStringLiteral("INSERT INTO \"Puntuacio\" (\"Nom\", \"NumPunt\") VALUES (?, ?)"));
    for (int p = 1; p <= positions; ++p) {
        st.reset();
        st.bind(name).bind(p);
        st.exec();
    }
    t.commit();
    return Creation::Created;
}

bool PointsCriteria::remove(QStringList& names, int& selected, QString& nomCriteri)
{
    if (selected < 0 || selected >= names.size())
        return false;
    const QString name = names[selected];
    if (isBuiltIn(name))
        return false;
    const QString question = Texts::get(queryText::DeleteCriterion) + QLatin1Char(' ') + name.toUpper() + QStringLiteral(" ? .");
    if (Prompter::current().yesNo(Texts::get(queryText::DeleteControl), question, Answer::Yes) != Answer::Yes)
        return false;
    if (name == nomCriteri)
        nomCriteri.clear();
    db_.exec(QStringLiteral("DELETE FROM \"Puntuacio\" WHERE \"Nom\" = ?"), {name});
    names.removeAt(selected);
    selected = names.isEmpty() ? -1 : std::max(0, selected - 1);
    if (nomCriteri.isEmpty() && selected >= 0)
        nomCriteri = names[selected];
    return true;
}

void PointsCriteria::confirm(const QString& selected, QString& nomCriteri)
{
    const QString saved = Settings::get(kSection, kKey);
    if (saved.isEmpty()) {
        Settings::set(kSection, kKey, selected);
    } else if (saved != selected) {
        const QString question = Texts::get(queryText::SetCriterion) + QLatin1Char(' ') + selected.toUpper() +
                                 QLatin1Char(' ') + Texts::get(queryText::AsDefault);
        if (Prompter::current().yesNo(Texts::get(queryText::PointsCriterion), question) == Answer::Yes)
            Settings::set(kSection, kKey, selected);
    }
    nomCriteri = selected;
}

} // namespace kta
