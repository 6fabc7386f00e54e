#include "printing/print_window_model.h"

#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QRegularExpression>

namespace kta::print {

namespace {

const QString Prefs = QStringLiteral("Preferencies");

QString t(int n, int l) { return Texts::get(n, l); }
QString noKey(const QString& s) { return Texts::withoutAccessKey(s); }
// A text without its first character ("&Imprimir" gives "Imprimir").
QString tail(const QString& s) { return s.mid(1); }

QString queryCondition(std::optional<int> q) { return q ? QStringLiteral(" AND \"EsConsulta\" = ?") : QString(); }
QVariantList queryValues(std::optional<int> q) { return q ? QVariantList{*q} : QVariantList{}; }

} // namespace

std::vector<std::pair<int, QString>> formatRows(Database& formats, const QString& table, std::optional<int> queryFlag)
{
    std::vector<std::pair<int, QString>> out;
    if (!isFormatTable(table))
        return out;
    try {
        for (const Row& r : formats.select(QStringLiteral("SELECT \"Id\", MIN(\"Nom\") FROM ") + Database::quoted(table) +
                                               QStringLiteral(" WHERE 1 = 1") + queryCondition(queryFlag) +
                                               QStringLiteral(" GROUP BY \"Id\" ORDER BY \"Id\""),
                                           queryValues(queryFlag)))
            out.emplace_back(r[0].toInt(), r[1].toString());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("formatRows"), FailureReport::LogOnly);
    }
    return out;
}

namespace {

std::optional<int> currentDefault(Database& formats, const QString& table, std::optional<int> q)
{
    try {
        const QVariant v = formats.scalar(QStringLiteral("SELECT \"Id\" FROM ") + Database::quoted(table) +
                                              QStringLiteral(" WHERE \"Predeterminat\" <> 0") + queryCondition(q) +
                                              QStringLiteral(" ORDER BY \"Id\" LIMIT 1"),
                                          queryValues(q));
        if (v.isValid() && !v.isNull())
            return v.toInt();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("currentDefault"), FailureReport::LogOnly);
    }
    return std::nullopt;
}

} // namespace

QString shownFormat(Database& formats, const QString& table, std::optional<int> queryFlag)
{
    if (!isFormatTable(table))
        return {};
    if (const auto d = currentDefault(formats, table, queryFlag))
        return QString::number(*d);
    // No default: the lowest existing format, never an Id that does not exist.
    const auto rows = formatRows(formats, table, queryFlag);
    return rows.empty() ? QString() : QString::number(rows.front().first);
}

void keepAsDefault(Database& formats, const QString& table, std::optional<int> queryFlag, const QString& value)
{
    if (!isFormatTable(table) || value.trimmed().isEmpty())
        return;
    const int id = choiceId(value);
    if (currentDefault(formats, table, queryFlag) == id)
        return;
    bool exists = false;
    for (const auto& row : formatRows(formats, table, queryFlag))
        exists = exists || row.first == id;
    if (!exists)
        return;
    try {
        Transaction tr(formats);
        const QString q = Database::quoted(table);
        QVariantList clear{id};
        clear << queryValues(queryFlag);
        formats.exec(QStringLiteral("UPDATE ") + q + QStringLiteral(" SET \"Predeterminat\" = 0 WHERE \"Id\" <> ?") +
                         queryCondition(queryFlag),
                     clear);
        formats.exec(QStringLiteral("UPDATE ") + q + QStringLiteral(" SET \"Predeterminat\" = 1 WHERE \"Id\" = ?") +
                         queryCondition(queryFlag),
                     clear);
        tr.commit();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("keepAsDefault"), FailureReport::LogOnly);
    }
}

namespace {

QString digitsOnly(const QString& text, int most)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out += c;
    return out.left(most);
}

} // namespace

QString copiesTyped(const QString& text)
{
    const QString d = digitsOnly(text, 2);
    return d == QLatin1String("0") ? QStringLiteral("1") : d;
}

QString copiesLeft(const QString& text)
{
    const int n = digitsOnly(text, 2).toInt();
    return n == 0 ? QStringLiteral("1") : QString::number(n);
}

QString topTyped(const QString& text)
{
    const QString d = digitsOnly(text, 3);
    return d == QLatin1String("0") ? QStringLiteral("10") : d;
}

QString topLeft(const QString& text)
{
    const int n = digitsOnly(text, 3).toInt();
    return n == 0 ? QStringLiteral("10") : QString::number(n);
}

PrinterChoice choosePrinter(const QStringList& installed, const QString& saved, const QString& current)
{
    PrinterChoice c;
    for (int i = 0; i < installed.size(); ++i) {
        if (installed[i] == saved || (saved.isEmpty() && installed[i] == current)) {
            c.index = i;
            c.name = installed[i];
            c.store = saved.isEmpty();
            return c;
        }
    }
    for (int i = 0; i < installed.size(); ++i)
        if (installed[i] == current) {
            c.index = i;
            c.name = current;
            c.store = true;
            return c;
        }
    if (!installed.isEmpty() && !saved.isEmpty() && current.isEmpty()) {
        // The saved printer is gone and the platform names none: the first one.
        c.index = 0;
        c.name = installed.front();
        c.store = true;
    }
    return c;
}

void ApparatusButtons::toggle(int i)
{
    if (i < 1 || i > 6 || !enabled[static_cast<size_t>(i - 1)])
        return;
    bool& b = down[static_cast<size_t>(i - 1)];
    b = !b;
    if (b && enabled[1]) {
        if (i == 1)
            down[1] = false;
        else if (i == 2)
            down[0] = false;
    }
}

// ------------------------------------------------------------------ the window's state

PrintWindowModel::PrintWindowModel(const Opening& opening) : o_(opening)
{
    ProgramState empty;
    const ProgramState& st = o_.state ? *o_.state : empty;
    language_ = st.IdiomaActual > 0 ? st.IdiomaActual : Texts::language();
    query_ = st.EsFitxerConsulta == 1;
    switch (o_.request.from) {
    case PrintRequest::From::Organizer: tab_ = PrintTab::CompetitionLists; break;
    case PrintRequest::From::MasterLists:
    case PrintRequest::From::Territorial: tab_ = PrintTab::MasterLists; break;
    default: tab_ = PrintTab::Rankings; break;
    }
    ChQVisible = !query_;
    ChQEnabled = st.OpcioQualificacio;
    ChQ = true;
    TbGim.enabled[1] = st.OpcioGlobalConcurs != 0;
    TbGim.visible[5] = st.OpcioValorApaAfa != 0;
    TbGim.enabled[5] = st.OpcioValorApaAfa != 0;
    // Printers: the saved one, else the platform's current one.
    printers = o_.printers;
    const PrinterChoice pc = choosePrinter(printers, Settings::get(Prefs, QStringLiteral("Impresora")), o_.currentPrinter);
    printer = pc.index < 0 ? static_cast<int>(printers.size()) : pc.index; // no printer: the PDF file
    LbPrede = pc.index < 0 ? t(printText::PdfFile, language_) : pc.name;
    if (pc.store)
        Settings::set(Prefs, QStringLiteral("Impresora"), pc.name);
    // Centring: on unless stored off.
    if (!Settings::contains(Prefs, QStringLiteral("CentrarDocument")))
        Settings::set(Prefs, QStringLiteral("CentrarDocument"), QStringLiteral("1"));
    ChCentrar = Settings::getInt(Prefs, QStringLiteral("CentrarDocument")) == 1;

    if (tab_ == PrintTab::Rankings) {
        preview = Settings::getBool(Prefs, QStringLiteral("PreVisulClas"));
        const QString top = Settings::get(Prefs, QStringLiteral("TopGym"));
        TxTop = top.isEmpty() ? QStringLiteral("10") : topLeft(top);
        CbValor = {t(printText::Scores, language_), t(printText::Ranks, language_)};
        if (query_ && st.OpcioSiNoPunts == 1)
            CbValor << t(printText::Points, language_);
        subRotEnabled = !query_;
        subRot = BUSCARSUBROT(o_.competition, query_, language_);
        bool preset = o_.request.from == PrintRequest::From::RankingWindow;
        labels = PRESENTAROPCIONSALFORMULARI(st, preset);
        if (o_.competition)
            categories = BUSCARCATEGORIA(*o_.competition, o_.general, st.CategoriaSeleccionada, preset);
        // Ticked until the option is read; a competition not ranked per category clears it by
        // its click rule, so that the summary and the count speak of every category.
        ChCate = true;
        ChCateEnabled = true;
        if (!st.OpcioRanquinCat)
            setChCate(false);
        ChCateEnabled = st.ModeSalt != 4;
        setRankingKind(0);
        if (const auto& r = o_.request.ranking) {
            setRankingKind(r->kind);
            if (r->value >= 0 && r->value < CbValor.size())
                valor = r->value;
            if (r->order >= 0 && r->order < CbOrdre.size())
                ordre = r->order;
            const auto at = CbDif.indexOf(r->reference);
            dif = r->reference.isEmpty() || at < 0 ? 0 : static_cast<int>(at);
            if (r->kind == RankApparatus && r->apparatusButton >= 1 && r->apparatusButton <= 5) {
                for (int i = 0; i < 5; ++i)
                    TbGim.down[static_cast<size_t>(i)] = false;
                TbGim.down[static_cast<size_t>(r->apparatusButton - 1)] = true;
            }
        }
    } else if (tab_ == PrintTab::CompetitionLists) {
        preview = Settings::getBool(Prefs, QStringLiteral("PreVisulCom"));
        subRot = BUSCARSUBROT(o_.competition, query_, language_);
        setListKind(0);
    } else {
        preview = Settings::getBool(Prefs, QStringLiteral("PreVisulLlist"));
        masterList_ = o_.request.masterList ? o_.request.masterList->list : st.LlistatGeneralActual;
        if (masterList_ < 0 || masterList_ > 7)
            masterList_ = 0;
        const FormatKind& k = formatKinds()[static_cast<size_t>(14 + masterList_)];
        TipusFormat_ = QString::fromLatin1(k.page);
        TipusCos_ = QString::fromLatin1(k.body);
        kindCode_ = 13 + masterList_;
        selectedOnly = o_.request.masterList && o_.request.masterList->selectedOnly;
        selectionOffered = selectedOnly;
        fillFormats();
    }
    if (o_.state)
        o_.state->TipusLlistatImprimir = static_cast<qint16>(kindCode_);
}

QString PrintWindowModel::rankingKindCaption(int kind) const
{
    const int l = language_;
    switch (kind) {
    case 0: return t(printText::IndividualRanking, l);
    case 1: return t(printText::Classification, l) + QLatin1Char(' ') + t(printText::Per, l) + QLatin1Char(' ') +
                   t(printText::Apparatuses, l);
    case 2: return t(printText::Classification, l) + QLatin1Char(' ') + t(printText::Per, l) + QLatin1Char(' ') +
                   t(printText::Teams, l);
    default:
        return query_ ? t(printText::ResultsWord, l) + QLatin1Char(' ') + t(printText::Of, l) + QLatin1Char(' ') +
                            t(printText::CompetitionsWord, l)
                      : t(printText::JudgesScores, l);
    }
}

QString PrintWindowModel::listKindCaption(int kind) const
{
    const int l = language_;
    const QString listing = t(printText::Listing, l) + QLatin1Char(' ');
    const QString of = t(printText::Of, l) + QLatin1Char(' ');
    const QString elided = l == 1 ? t(printText::OfElided, l) : t(printText::OfElided, l) + QLatin1Char(' ');
    switch (kind) {
    case 0: return listing + of + t(printText::Gymnasts, l).toLower();
    case 1: return listing + elided + t(printText::Teams, l).toLower();
    case 2: return listing + elided + t(printText::Coaches, l).toLower();
    case 3: return listing + of + t(printText::JudgesLower, l).toLower();
    case 4: return listing + of + t(printText::Groups, l).toLower();
    case 5: return listing + of + t(printText::Penalties, l).toLower() + QLatin1Char(' ') + t(printText::Teams, l).toLower();
    case 6: return t(printText::OrderOfPassage, l);
    case 7: return t(printText::ScoreSheets, l);
    case 8: return t(printText::Withdrawals, l);
    default: return QStringLiteral("Timing");
    }
}

void PrintWindowModel::setRankingKind(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    rankingKind_ = kind;
    const int l = language_;
    const ProgramState empty;
    const ProgramState& st = o_.state ? *o_.state : empty;
    topEnabled = kind <= 1;
    valorEnabled = kind == 0 || kind == 2;
    if (!valorEnabled)
        valor = 0;
    difEnabled = kind != 3;
    subRotEnabled = kind != 3 && !query_;
    if (kind == 3) {
        sub = 0;
        rot = 0;
    }
    TbGimEnabled = kind == 1;
    const FormatKind& k = formatKinds()[static_cast<size_t>(kind)];
    TipusFormat_ = QString::fromLatin1(k.page);
    TipusCos_ = QString::fromLatin1(k.body);
    kindCode_ = kind + 1;
    if (kind == 3) {
        const QString a = noKey(t(printText::IndividualRankingCmd, l));
        const QString b = t(printText::AlphabeticalOrder, l);
        CbOrdre = {a, b};
        if (query_)
            for (int w : {printText::Categories, printText::Teams})
                for (const QString& x : {a, b})
                    CbOrdre << t(w, l) + QStringLiteral(", ") + x;
    } else if (query_ && st.OpcioSiNoPunts == 1) {
        CbOrdre = {t(printText::Scores, l), t(printText::Points, l)};
    } else {
        CbOrdre = {t(printText::Classification, l)};
    }
    ordre = 0;
    CbDif = {t(printText::ByRanking, l)};
    if (o_.competition && kind <= 2) {
        try {
            if (kind == 2) {
                for (const Row& r : o_.competition->select(QStringLiteral("SELECT \"Club\" FROM \"gim\" GROUP BY \"Club\" "
                                                                          "ORDER BY \"Club\" COLLATE UNOCASE")))
                    if (!r[0].isNull())
                        CbDif << r[0].toString();
            } else {
                for (const Row& r : o_.competition->select(QStringLiteral("SELECT \"cognoms\" FROM \"gim\" ORDER BY \"cognoms\" COLLATE UNOCASE")))
                    if (!r[0].isNull())
                        CbDif << r[0].toString();
            }
        } catch (const DbError&) {
            reportFailure(QStringLiteral("PrintWindowModel::setRankingKind"), FailureReport::LogOnly);
        }
    }
    dif = 0;
    fillFormats();
    if (o_.state)
        o_.state->TipusLlistatImprimir = static_cast<qint16>(kindCode_);
}

void PrintWindowModel::setListKind(int kind)
{
    if (kind < 0 || kind > 9)
        return;
    listKind_ = kind;
    const int l = language_;
    static const int codes[] = {5, 6, 7, 8, 9, 10, 11, 12, 21, 22};
    static const int tables[] = {4, 5, 6, 7, 8, 9, 11, 12, 10, 13};
    const FormatKind& k = formatKinds()[static_cast<size_t>(tables[kind])];
    TipusFormat_ = QString::fromLatin1(k.page);
    TipusCos_ = QString::fromLatin1(k.body);
    kindCode_ = codes[kind];
    auto tt = [&](int n) { return t(n, l); };
    switch (kind) {
    case 0:
        CbOrdreCom = {tt(printText::Name), tt(printText::BirthDate), tt(printText::TeamColon), tt(printText::Code),
                      tt(printText::Category), tt(printText::Number), tt(printText::Group)};
        break;
    case 1: CbOrdreCom = {tt(printText::TeamColon), tt(printText::Federation)}; break;
    case 2: CbOrdreCom = {tt(printText::Name), tt(printText::TeamColon), tt(printText::Code), tt(printText::Federation)}; break;
    case 3:
        CbOrdreCom = {tt(printText::Name), tt(printText::Apparatuses),
                      tt(printText::Initials) + QLatin1Char(' ') + tt(printText::Position).toLower() + QLatin1Char(' ') +
                          tt(printText::Judges).toLower(),
                      tt(printText::TeamColon)};
        break;
    case 4: CbOrdreCom = {tt(printText::Group)}; break;
    case 5: CbOrdreCom = {tt(printText::PenaltyCode) + QLatin1Char(' ') + tt(printText::PenaltyWord).toLower(),
                          tt(printText::TeamColon)}; break;
    case 6:
    case 7: CbOrdreCom = {tt(printText::OrderOfPassage)}; break;
    case 8:
        CbOrdreCom = {tt(printText::Name), tt(printText::TeamColon), tt(printText::Category), tt(printText::Number),
                      tt(printText::Group)};
        break;
    default: CbOrdreCom = {QStringLiteral("Timing")}; break;
    }
    rotations.clear();
    if ((kind == ListOrder || kind == ListScoreSheets || kind == ListTiming) && o_.competition)
        rotations = OMPLIRLLISTATROTACIONS(*o_.competition, kind, l);
    int count = 0;
    if (o_.request.listedGymnasts) {
        count = *o_.request.listedGymnasts;
    } else if (o_.competition) {
        try {
            count = o_.competition->scalar(QStringLiteral("SELECT COUNT(*) FROM \"gim\"")).toInt();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("PrintWindowModel::setListKind"), FailureReport::LogOnly);
        }
    }
    listedGymnasts_ = count;
    // The gymnast list prints the organizer's selection when there is one, else all.
    const int picked = static_cast<int>(o_.request.pickedGymnasts.size());
    LbSelec1.clear();
    LbSelec2.clear();
    OpSelec1Enabled = {false, false};
    allGymnasts = true;
    if (kind == ListGymnasts) {
        LbSelec2 = QStringLiteral("(") + QString::number(count) + QStringLiteral(")");
        OpSelec1Enabled = {picked > 0, true};
        if (picked > 0) {
            LbSelec1 = QStringLiteral("(") + QString::number(picked) + QStringLiteral(")");
            allGymnasts = false;
        }
    }
    showGymnastScope();
    setSortEntry(0);
    fillFormats();
    if (o_.state)
        o_.state->TipusLlistatImprimir = static_cast<qint16>(kindCode_);
}

void PrintWindowModel::showGymnastScope()
{
    const int shown = listKind_ == ListGymnasts && !allGymnasts ? static_cast<int>(o_.request.pickedGymnasts.size())
                                                                 : listedGymnasts_;
    labels[2] = countLabel(shown, language_);
}

void PrintWindowModel::setAllGymnasts(bool all)
{
    if (listKind_ != ListGymnasts || !OpSelec1Enabled[all ? 1 : 0])
        return;
    allGymnasts = all;
    showGymnastScope();
}

void PrintWindowModel::setSortEntry(int entry)
{
    ordreCom = entry;
    ChGrupEnabled = tab_ == PrintTab::CompetitionLists && !pageBreakField(listKind_, entry).isEmpty();
    if (!ChGrupEnabled) {
        picker.clear();
        pickerSelected.clear();
        return;
    }
    if (ChGrup) {
        setChGrup(true);
        acceptPicker(pickerSelected);
    }
}

void PrintWindowModel::setChGrup(bool ticked)
{
    ChGrup = ticked && ChGrupEnabled;
    picker.clear();
    pickerSelected.clear();
    if (ChGrup && o_.competition) {
        picker = pickerValues(*o_.competition, listKind_, ordreCom);
        pickerSelected = picker;
    }
}

void PrintWindowModel::acceptPicker(const QStringList& chosen)
{
    if (chosen.isEmpty())
        setChGrup(false);
    else
        pickerSelected = chosen;
}

void PrintWindowModel::setSubdivision(int index)
{
    sub = index;
    if (index >= 0 && index < subRot.CbSub.size() && subRot.CbSub[index].startsWith(QLatin1Char('F')))
        rot = 0;
}

void PrintWindowModel::setRotation(int index)
{
    rot = index;
    if (sub >= 0 && sub < subRot.CbSub.size() && subRot.CbSub[sub].startsWith(QLatin1Char('F')))
        rot = 0;
}

void PrintWindowModel::setCategorySelected(int index, bool selected)
{
    if (index < 0 || index >= static_cast<int>(categories.size()))
        return;
    categories[static_cast<size_t>(index)].selected = selected;
    if (ChCate && o_.competition) {
        labels[2] = countLabel(countGymnasts(*o_.competition, o_.general, categories), language_);
        labels[0] = categoryLabel(categories, language_);
    }
}

void PrintWindowModel::setChCate(bool ticked)
{
    if (!ChCateEnabled)
        return;
    ChCate = ticked;
    if (!o_.competition)
        return;
    if (ticked) {
        labels[2] = countLabel(countGymnasts(*o_.competition, o_.general, categories), language_);
        labels[0] = categoryLabel(categories, language_);
    } else {
        int all = 0;
        try {
            all = o_.competition->scalar(QStringLiteral("SELECT COUNT(*) FROM \"gim\"")).toInt();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("PrintWindowModel::setChCate"), FailureReport::LogOnly);
        }
        labels[2] = countLabel(all, language_);
        labels[0] = t(printText::AllCategories, language_);
    }
}

void PrintWindowModel::fillFormats()
{
    const std::optional<int> q = query_ ? 1 : 0;
    body = {TipusFormat_, tab_ == PrintTab::Rankings, {}, {}};
    header = {QStringLiteral("FormatCap"), true, {}, {}};
    footer = {QStringLiteral("FormatPeu"), false, {}, {}};
    if (!o_.formats)
        return;
    Database& f = *o_.formats;
    body.rows = formatRows(f, body.table, body.byQueryFlag ? q : std::nullopt);
    body.value = shownFormat(f, body.table, body.byQueryFlag ? q : std::nullopt);
    if (tab_ == PrintTab::MasterLists)
        return;
    header.rows = formatRows(f, header.table, q);
    header.value = shownFormat(f, header.table, q);
    footer.rows = formatRows(f, footer.table, std::nullopt);
    footer.value = shownFormat(f, footer.table, std::nullopt);
}

void PrintWindowModel::keepDefaults()
{
    if (!o_.formats)
        return;
    const std::optional<int> q = query_ ? 1 : 0;
    keepAsDefault(*o_.formats, body.table, body.byQueryFlag ? q : std::nullopt, body.value);
    if (tab_ == PrintTab::MasterLists)
        return;
    keepAsDefault(*o_.formats, header.table, q, header.value);
    keepAsDefault(*o_.formats, footer.table, std::nullopt, footer.value);
}

FormatEditing PrintWindowModel::formatEditing(FormatPart part) const
{
    FormatEditing e;
    e.part = part;
    e.tab = tab_;
    e.kind = kindCode_;
    e.TipusFormat = TipusFormat_;
    e.TipusCos = TipusCos_;
    e.EsFitxerConsulta = query_ ? 1 : 0;
    e.opClas = rankingKind_;
    e.opCom = listKind_;
    e.masterList = masterList_;
    e.classificationsShown = tab_ == PrintTab::Rankings;
    switch (tab_) {
    case PrintTab::Rankings: e.printoutCaption = rankingKindCaption(rankingKind_); break;
    case PrintTab::CompetitionLists: e.printoutCaption = listKindCaption(listKind_); break;
    case PrintTab::MasterLists: e.printoutCaption = printChoices().masterTitle; break;
    }
    const FormatChoice& c = part == FormatPart::Body ? body : part == FormatPart::Header ? header : footer;
    e.chosen = c.value.trimmed().isEmpty() ? -1 : choiceId(c.value);
    return e;
}

void PrintWindowModel::formatsEdited(FormatPart part, std::optional<int> choice)
{
    const QString was[3] = {body.value, header.value, footer.value};
    fillFormats();
    FormatChoice* choices[3] = {&body, &header, &footer};
    auto exists = [](const FormatChoice& c, int id) {
        for (const auto& row : c.rows)
            if (row.first == id)
                return true;
        return false;
    };
    for (int i = 0; i < 3; ++i)
        if (!was[i].trimmed().isEmpty() && exists(*choices[i], choiceId(was[i])))
            choices[i]->value = QString::number(choiceId(was[i]));
    FormatChoice& edited = *choices[static_cast<int>(part)];
    if (choice && exists(edited, *choice))
        edited.value = QString::number(*choice);
    keepDefaults();
}

QString PrintWindowModel::masterTotalLabel() const
{
    int count = 0;
    if (const auto& m = o_.request.masterList)
        count = selectedOnly ? m->selectedCount : m->shownCount;
    return t(printText::Total, language_) + QLatin1Char(' ') + t(printText::Records, language_) + QStringLiteral(" : ") +
           QString::number(count);
}

namespace {

// The master lists whose window has a sort box and a filter box.
bool hasOrderAndFilter(int list) { return list == 0 || list == 1 || list == 3 || list == 6; }

} // namespace

QString PrintWindowModel::masterOrderLabel() const
{
    const auto& m = o_.request.masterList;
    if (!m)
        return {};
    if (!hasOrderAndFilter(masterList_))
        return t(printText::ListSorted, language_) + QLatin1Char(' ') + t(printText::Alphabetically, language_);
    return t(printText::ListSortedBy, language_) + QStringLiteral(" : ") + m->orderText;
}

QString PrintWindowModel::masterSelectionLabel() const
{
    const auto& m = o_.request.masterList;
    if (!m || !hasOrderAndFilter(masterList_))
        return {};
    return t(printText::Filter, language_) + QStringLiteral(" : ") + m->selectionText;
}

void PrintWindowModel::choosePrinterAt(int index)
{
    printer = index;
    LbPrede = pdfChosen() ? t(printText::PdfFile, language_) : printers.at(index);
}

void PrintWindowModel::storeDefaultPrinter()
{
    if (!pdfChosen())
        Settings::set(Prefs, QStringLiteral("Impresora"), printers.at(printer));
    LbPrede = pdfChosen() ? t(printText::PdfFile, language_) : printers.at(printer);
}

PrintChoices PrintWindowModel::printChoices() const
{
    PrintChoices c;
    c.tab = tab_;
    c.TipusFormat = TipusFormat_;
    c.TipusCos = TipusCos_;
    c.body = body.value;
    c.header = tab_ == PrintTab::MasterLists ? QString() : header.value;
    c.footer = tab_ == PrintTab::MasterLists ? QString() : footer.value;
    c.labels = labels;
    c.ordre = tab_ == PrintTab::Rankings ? CbOrdre.value(ordre) : CbOrdreCom.value(ordreCom);
    c.valor = CbValor.value(valor);
    c.ordreIndex = tab_ == PrintTab::Rankings ? ordre : ordreCom;
    c.valorIndex = valor;
    c.dif = CbDif.value(dif);
    c.difChosen = dif > 0;
    c.ChQ = ChQ && ChQVisible && ChQEnabled;
    c.ChTop = ChTop && topEnabled;
    c.top = topLeft(TxTop).toInt();
    c.apparatus = TbGim.down;
    for (size_t i = 0; i < 6; ++i)
        c.apparatus[i] = c.apparatus[i] && TbGim.enabled[i] && TbGim.visible[i];
    c.subdivisio = subRot.CbSub.value(sub);
    c.rotacio = subRot.CbRot.value(rot);
    for (const RotationEntry& e : rotations)
        c.selectionEntries << e.text;
    c.rotationEntries = rotations;
    c.secondVaultDown = TbGim.down[1];
    if (const auto& m = o_.request.masterList) {
        c.masterTitle = m->title;
        c.masterOrder = m->orderText;
        c.masterSelection = m->selectionText;
        c.masterCount = selectedOnly ? m->selectedCount : m->shownCount;
    }
    return c;
}

PlanChoices PrintWindowModel::planChoices() const
{
    PlanChoices p;
    p.tab = tab_;
    p.rankingKind = rankingKind_;
    p.listKind = listKind_;
    p.query = query_;
    p.copies = TxCopia;
    p.centring = ChCentrar;
    p.ModeSalt = o_.state ? o_.state->ModeSalt : 1;
    p.ChCate = ChCate;
    p.categories = categories;
    p.club = o_.state ? o_.state->ClubSeleccionat : QString();
    p.ChGrupEnabled = ChGrupEnabled;
    p.ChGrup = ChGrup;
    p.allGymnasts = allGymnasts;
    p.sortEntry = ordreCom;
    p.pickerSelected = pickerSelected;
    p.language = language_;
    return p;
}

PrintSources PrintWindowModel::sources() const
{
    PrintSources s;
    s.data = o_.competition;
    if (o_.competition) {
        try {
            s.dades = o_.competition->firstRow(QStringLiteral("Dades"));
        } catch (const DbError&) {
            reportFailure(QStringLiteral("PrintWindowModel::sources"), FailureReport::LogOnly);
        }
    }
    if (o_.general) {
        try {
            s.ownClub = o_.general->firstRow(QStringLiteral("El Meu Equip"));
        } catch (const DbError&) {
            reportFailure(QStringLiteral("PrintWindowModel::sources"), FailureReport::LogOnly);
        }
    }
    s.language = language_;
    if (tab_ == PrintTab::CompetitionLists && listKind_ == ListGymnasts && !allGymnasts)
        s.pickedGymnasts = o_.request.pickedGymnasts;
    if (tab_ == PrintTab::MasterLists && o_.request.masterList) {
        s.masterList = o_.request.masterList;
        s.masterList->selectedOnly = selectedOnly;
    }
    s.general = o_.general;
    s.OpcioValorApaAfa = o_.state ? o_.state->OpcioValorApaAfa : 0;
    return s;
}

void PrintWindowModel::closing(bool printerTabCurrent)
{
    if (printerTabCurrent)
        return;
    const QString flag = preview ? QStringLiteral("1") : QStringLiteral("0");
    switch (tab_) {
    case PrintTab::Rankings:
        Settings::set(Prefs, QStringLiteral("PreVisulClas"), flag);
        Settings::set(Prefs, QStringLiteral("TopGym"), TxTop);
        break;
    case PrintTab::CompetitionLists: Settings::set(Prefs, QStringLiteral("PreVisulCom"), flag); break;
    case PrintTab::MasterLists: Settings::set(Prefs, QStringLiteral("PreVisulLlist"), flag); break;
    }
}

bool PrintWindowModel::usesRotations() const
{
    return tab_ == PrintTab::CompetitionLists &&
           (listKind_ == ListOrder || listKind_ == ListScoreSheets || listKind_ == ListTiming);
}

QString testSamplePath(bool query)
{
    return Paths::inProgram(query ? QStringLiteral("Samples/Query.mdb") : QStringLiteral("Samples/Sample2.mdb"));
}

TestPrintScope::TestPrintScope(PrintWindowModel& model, FormatPart part, int number, Database* sample,
                               const QString& samplePath)
    : m_(model), choice_(part == FormatPart::Body ? model.body : part == FormatPart::Header ? model.header : model.footer)
{
    if (sample) {
        swapped_ = true;
        competitionKept_ = m_.o_.competition;
        m_.o_.competition = sample;
        if (m_.o_.state) {
            fileKept_ = m_.o_.state->FitxerCompeticio;
            filterKept_ = m_.o_.state->FiltreSeleccio;
            m_.o_.state->FitxerCompeticio = samplePath;
            m_.o_.state->FiltreSeleccio = QStringLiteral("cognoms <> ''");
        }
        ChCateKept_ = m_.ChCate;
        m_.ChCate = false;
    }
    if (m_.usesRotations()) {
        rotations_ = true;
        rotationsKept_ = m_.rotations;
        m_.rotations.clear();
        if (m_.o_.competition) {
            try {
                m_.rotations = OMPLIRLLISTATROTACIONS(*m_.o_.competition, m_.listKind_, m_.language_);
            } catch (const DbError&) {
                reportFailure(QStringLiteral("TestPrintScope"), FailureReport::LogOnly);
            }
        }
    }
    choiceKept_ = choice_.value;
    choice_.value = QString::number(number);
}

TestPrintScope::~TestPrintScope()
{
    if (swapped_) {
        m_.o_.competition = competitionKept_;
        if (m_.o_.state) {
            m_.o_.state->FitxerCompeticio = fileKept_;
            m_.o_.state->FiltreSeleccio = filterKept_;
        }
        m_.ChCate = ChCateKept_;
    }
    if (rotations_)
        m_.rotations = rotationsKept_;
    choice_.value = choiceKept_;
}

QString PrintWindowModel::caption() const { return tail(t(printText::PrintCommand, language_)); }

} // namespace kta::print
