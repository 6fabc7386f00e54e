#include "displayeditor/layout_lists.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "display/display_database.h"
#include "displayeditor/displayeditor_texts.h"

#include <QBrush>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace kta {

namespace {

const QString Pantalla = QStringLiteral("Pantalla");
constexpr int ListingRow = 7;     // "Llistat"
constexpr int ListSizeRow = 8;    // "Llistat2"
constexpr int FederationRow = 9;  // "Fed"
constexpr int FlagsRow = 10;      // "Flags"

const char* const IndividualPercents[4] = {"%RanI", "%NomI", "%EquI", "%TotI"};
const char* const TeamPercents[3] = {"%RanE", "%NomE", "%TotE"};

std::optional<int> whole(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

bool yes(const QVariant& v) { return !isNullValue(v) && v.toInt() != 0; }

} // namespace

// --- The second grid ---

ListSizeModel::ListSizeModel(LayoutGridModel& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows)
{
    CellStyle grey;
    grey.background = colorFromOle(NoColour);
    styles_.define(QStringLiteral("NoColor"), grey);
}

void ListSizeModel::setView(bool team)
{
    beginResetModel();
    team_ = team;
    kinds_.clear();
    navigation_ = false;
    enteredRow_ = -1;
    enteredValues_.clear();
    if (rows_.tableRows() > FlagsRow) {
        kinds_.push_back(Listing);
        if (!team)
            kinds_.push_back(Federations);
        kinds_.push_back(Flags);
    }
    endResetModel();
}

int ListSizeModel::rowOf(RowKind kind) const
{
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i] == kind)
            return static_cast<int>(i);
    return -1;
}

std::optional<std::pair<int, QString>> ListSizeModel::source(int row, int column) const
{
    auto at = [](int tableRow, const char* field) {
        return std::optional<std::pair<int, QString>>(std::pair{tableRow, QString::fromLatin1(field)});
    };
    switch (rowKind(row)) {
    case Listing:
        switch (column) {
        case Left: return at(ListingRow, "Left");
        case Top: return at(ListingRow, "Top");
        case Height: return at(ListSizeRow, "Left");
        case Width: return at(ListSizeRow, "Top");
        case File: return at(ListSizeRow, "Tamany");
        case Size: return at(ListingRow, "Tamany");
        case Bold: return at(ListingRow, "Bold");
        case FontSwatch:
        case FontValue: return at(ListingRow, "CFont");
        case Font: return at(ListingRow, "Font");
        case Visible: return at(ListingRow, "Visible");
        case Name: return at(ListingRow, "NomObjecte");
        default: return std::nullopt;
        }
    case Federations:
        if (column == Visible)
            return at(FederationRow, "Visible");
        if (column == Name)
            return at(FederationRow, "NomObjecte");
        return std::nullopt;
    case Flags:
        switch (column) {
        case Height: return at(FlagsRow, "Left");
        case Width: return at(FlagsRow, "Top");
        case Visible: return at(FlagsRow, "Visible");
        case Name: return at(FlagsRow, "NomObjecte");
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool ListSizeModel::isGreyed(int row, int column) const
{
    return column < FontValue && !source(row, column);
}

bool ListSizeModel::keyPressed(int column, int key)
{
    const bool navigating = key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (column == Bold || column == Font)
        navigation_ = navigating;
    if (column == Font)
        return layoutFontKeyPasses(key);
    return true;
}

std::optional<CellMove> ListSizeModel::enterCell(int row, int to, int from)
{
    if (row < 0 || row >= rowCount() || to < 0 || to >= FontValue)
        return std::nullopt;
    switch (rowKind(row)) {
    case Listing:
        if (to == FontSwatch) {
            if (navigation_) {
                navigation_ = false;
                return CellMove{from == Bold ? int(Font) : int(Bold), false};
            }
            return CellMove{Font, true};
        }
        break;
    case Federations:
        if (to != Visible)
            return CellMove{Visible, false};
        break;
    case Flags:
        if (to == Left || to == Top)
            return CellMove{Height, false};
        if (to >= File && to <= Font)
            return CellMove{from == Width ? int(Visible) : int(Width), false};
        break;
    }
    navigation_ = false;
    return std::nullopt;
}

void ListSizeModel::setListColour(quint32 colour)
{
    CellStyle s;
    s.background = colorFromOle(colour);
    styles_.define(QString::number(colour), s);
    rows_.setField(ListingRow, QStringLiteral("CFont"), qint64(colour));
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

std::optional<quint32> ListSizeModel::listColour() const
{
    const QVariant v = rows_.field(ListingRow, QStringLiteral("CFont"));
    if (isNullValue(v) || v.toString().isEmpty())
        return std::nullopt;
    return static_cast<quint32>(v.toLongLong());
}

std::optional<CellRefusal> ListSizeModel::check(const std::function<QString(int row)>& rowLabel) const
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c : {int(Left), int(Top), int(Height), int(Width), int(File), int(Size)}) {
            const auto at = source(r, c);
            if (!at)
                continue;
            const QString text = rows_.field(at->first, at->second).toString();
            if (!whole(text))
                return CellRefusal{
                    Texts::get(detext::WholeNumberNeeded).arg(rowLabel(r).trimmed(), headerData(c, Qt::Horizontal).toString()), r,
                    c};
            if ((c == File || c == Size) && *whole(text) < 1)
                return CellRefusal{
                    Texts::get(detext::AtLeastOne).arg(rowLabel(r).trimmed(), headerData(c, Qt::Horizontal).toString()), r, c};
        }
    }
    return std::nullopt;
}

void ListSizeModel::commit()
{
    if (rows_.tableRows() <= FlagsRow)
        return;
    rows_.setField(ListingRow, QStringLiteral("Visible"), 1);
    rows_.setField(ListSizeRow, QStringLiteral("Visible"), 1);
    // Flags are stored only together with the federation initials: the display counts on it.
    if (team_) {
        // The team view has no federation row: the initials take the flags' tick.
        rows_.setField(FederationRow, QStringLiteral("Visible"), yes(rows_.field(FlagsRow, QStringLiteral("Visible"))) ? 1 : 0);
    } else {
        const bool federations = yes(rows_.field(FederationRow, QStringLiteral("Visible")));
        const bool flags = yes(rows_.field(FlagsRow, QStringLiteral("Visible")));
        if (!federations && flags)
            rows_.setField(FlagsRow, QStringLiteral("Visible"), 0);
    }
    rowEntered(enteredRow_);
}

void ListSizeModel::rowEntered(int row)
{
    enteredRow_ = -1;
    enteredValues_.clear();
    if (row < 0 || row >= rowCount())
        return;
    enteredRow_ = row;
    for (int column = 0; column < Columns; ++column) {
        const auto at = source(row, column);
        if (!at)
            continue;
        const bool taken = std::any_of(enteredValues_.begin(), enteredValues_.end(),
                                       [&](const auto& held) { return held.first == at->first; });
        if (!taken)
            enteredValues_.emplace_back(at->first, rows_.rowValues(at->first));
    }
}

bool ListSizeModel::rowPending(int row) const
{
    if (row != enteredRow_ || row < 0)
        return false;
    return std::any_of(enteredValues_.begin(), enteredValues_.end(), [this](const auto& held) {
        return !sameLayoutValues(rows_.rowValues(held.first), held.second);
    });
}

void ListSizeModel::giveUpRow(int row)
{
    if (!rowPending(row))
        return;
    for (const auto& [tableRow, values] : enteredValues_)
        rows_.putRowValues(tableRow, values);
    emit dataChanged(index(row, 0), index(row, Columns - 1));
}

int ListSizeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kinds_.size());
}

int ListSizeModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant ListSizeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row(), c = index.column();
    if (role == Qt::BackgroundRole || role == StyleRole) {
        QString style;
        if (isGreyed(r, c))
            style = QStringLiteral("NoColor");
        else if (c == FontSwatch && listColour())
            style = QString::number(*listColour());
        if (role == StyleRole)
            return style;
        if (style == QLatin1String("NoColor"))
            return QBrush(colorFromOle(NoColour));
        if (!style.isEmpty())
            return QBrush(colorFromOle(*listColour()));
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return c <= Size ? QVariant(int(Qt::AlignCenter)) : QVariant();
    const auto at = source(r, c);
    if (!at || c == FontSwatch)
        return {};
    const QVariant v = rows_.field(at->first, at->second);
    if (c == Bold || c == Visible)
        return role == Qt::CheckStateRole ? QVariant(yes(v) ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return isNullValue(v) ? QString() : v.toString();
    return {};
}

bool ListSizeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int r = index.row(), c = index.column();
    const auto at = source(r, c);
    if (!at)
        return false;
    if (c == Bold || c == Visible) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        bool on = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        if (c == Visible && rowKind(r) == Listing)
            on = true; // the list is always shown
        rows_.setField(at->first, at->second, on ? 1 : 0);
        // Ticking the federation initials ticks the flags too.
        if (c == Visible && rowKind(r) == Federations && on)
            rows_.setField(FlagsRow, QStringLiteral("Visible"), 1);
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, Columns - 1));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    if (c <= Size) {
        const QString text = value.toString().trimmed();
        for (QChar ch : text)
            if (!ch.isDigit())
                return false;
        rows_.setField(at->first, at->second, textValue(text));
    } else if (c == Font) {
        rows_.setField(at->first, at->second, textValue(value.toString()));
    } else if (c == FontValue) {
        setListColour(static_cast<quint32>(value.toLongLong()));
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ListSizeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column();
    if (isGreyed(index.row(), c) || c == FontSwatch)
        return f;
    if (c == Bold || c == Visible)
        return f | Qt::ItemIsUserCheckable;
    if (c <= Size || c == Font)
        return f | Qt::ItemIsEditable;
    return f;
}

QVariant ListSizeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const struct {
        const char* text;
        int twips;
    } headings[Columns] = {{"Left", 800}, {"Top", 800}, {"Height", 800}, {"Width", 800}, {"File", 400}, {"Size", 400},
                           {"B.", 250},   {"CF", 300},  {"Font", 1360},  {"V.", 250},    {"", 0},      {"", 0}};
    return layoutHeadingData({QString::fromLatin1(headings[section].text), headings[section].twips, section < FontValue},
                             role);
}

// --- The tab ---

ListsLayout::ListsLayout() : grid_(listsGridShape()), sizes_(grid_) {}

QString ListsLayout::rowLabel(int row)
{
    switch (row) {
    case 0: return QStringLiteral("Logo ") + Texts::get(detext::ApparatusWord);
    case 1: return QStringLiteral("1 Sub/Rot");
    case 2: return QStringLiteral("2 Sub/Rot");
    case 3: return Texts::get(detext::CategoryWord);
    case 4: return Texts::get(detext::LineWord);
    case 5: return Texts::get(detext::CompetitionWord);
    case 6: return freeTextCaption(0);
    default: return {};
    }
}

QString ListsLayout::sizeRowLabel(ListSizeModel::RowKind kind)
{
    switch (kind) {
    case ListSizeModel::Listing: return Texts::get(detext::ListingWord).toUpper();
    case ListSizeModel::Federations:
        return Texts::get(detext::FederationWord) + QLatin1Char(' ') + Texts::get(detext::InitialsWord);
    case ListSizeModel::Flags: return Texts::get(detext::FlagsWord);
    }
    return {};
}

void ListsLayout::fill(const QString& path, bool team)
{
    grid_.clear();
    freeText.clear();
    swatch.reset();
    percents = {};
    // The settings when they are missing: the editor's paging of 15 s (the display itself pages
    // every 10 s until one is stored), both ticks set.
    const QString interval = Settings::get(Pantalla, QStringLiteral("IntervalAuto"));
    paging = whole(interval) && *whole(interval) > 0 ? QString::number(*whole(interval)) : QStringLiteral("15");
    const QString category = Settings::get(Pantalla, QStringLiteral("SiPassarCate"));
    changeCategory = category.isEmpty() || boolFromText(category);
    const QString centred = Settings::get(Pantalla, QStringLiteral("CentrarElements"));
    centre = centred.isEmpty() || boolFromText(centred);
    try {
        if (QFileInfo::exists(path)) {
            auto db = Database::open(path, {}, Database::Mode::ReadOnly);
            grid_.read(*db);
        }
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ListsLayout::fill"), FailureReport::LogOnly);
    }
    sizes_.setView(team);
    if (grid_.tableRows() == 0)
        return;
    swatch = grid_.colour(4, LayoutColumn::BackValue);
    if (grid_.tableRows() > ListsFreeTextRow) {
        const QString n = grid_.name(ListsFreeTextRow);
        freeText = n.isEmpty() ? freeTextCaption(0) : n;
    }
    const int boxes = team ? 3 : 4;
    for (int i = 0; i < boxes; ++i) {
        const int r = grid_.rowNamed(QString::fromLatin1(team ? TeamPercents[i] : IndividualPercents[i]), FlagsRow + 1);
        if (r >= 0)
            percents[static_cast<std::size_t>(i)] = grid_.field(r, QStringLiteral("Left")).toString();
    }
}

int ListsLayout::percentSum() const
{
    int sum = 0;
    for (const QString& p : percents)
        sum += whole(p).value_or(0);
    return sum;
}

void ListsLayout::chooseBackgroundColour(quint32 colour)
{
    swatch = colour;
    grid_.recolour(colour);
}

void ListsLayout::factory(int proportion)
{
    // An unknown proportion (stored by another version) has no factory rows, but the paging and
    // the swatch are set back all the same.
    paging = QStringLiteral("5");
    swatch = DarkBlue;
    if (proportion < Proportion4x3 || proportion > Proportion16x10 || grid_.tableRows() <= FlagsRow)
        return;
    const std::vector<LayoutRow> rows = factoryListRows(proportion);
    for (int r = 0; r <= ListsFreeTextRow; ++r)
        grid_.writeRow(r, rows[static_cast<std::size_t>(r)]);
    const LayoutRow& listing = rows[ListingRow];
    const LayoutRow& size = rows[ListSizeRow];
    const LayoutRow& flags = rows[FlagsRow];
    auto set = [this](int row, const char* field, const QVariant& v) { grid_.setField(row, QString::fromLatin1(field), v); };
    set(ListingRow, "Left", QString::number(listing.left));
    set(ListingRow, "Top", QString::number(listing.top));
    set(ListingRow, "Tamany", QString::number(listing.tamany));
    set(ListingRow, "Bold", int(listing.bold));
    set(ListingRow, "Font", listing.font);
    sizes_.setListColour(*listing.cfont);
    set(ListSizeRow, "Left", QString::number(size.left));
    set(ListSizeRow, "Top", QString::number(size.top));
    set(ListSizeRow, "Tamany", QString::number(size.tamany));
    if (!sizes_.teamView())
        set(FederationRow, "Visible", 1);
    set(FlagsRow, "Left", QString::number(flags.left));
    set(FlagsRow, "Top", QString::number(flags.top));
    set(FlagsRow, "Visible", 1);
    const ListLayout l = listLayout(rows);
    if (sizes_.teamView())
        percents = {QString::number(l.percents.ranE), QString::number(l.percents.nomE), QString::number(l.percents.totE), percents[3]};
    else
        percents = {QString::number(l.percents.ranI), QString::number(l.percents.nomI), QString::number(l.percents.equI),
                    QString::number(l.percents.totI)};
}

SaveOutcome ListsLayout::save(const QString& path)
{
    // The paging and the two ticks are kept even when the grids are refused.
    Settings::set(Pantalla, QStringLiteral("IntervalAuto"), paging);
    Settings::set(Pantalla, QStringLiteral("SiPassarCate"), changeCategory ? QStringLiteral("1") : QStringLiteral("0"));
    Settings::set(Pantalla, QStringLiteral("CentrarElements"), centre ? QStringLiteral("1") : QStringLiteral("0"));
    if (const auto refused = grid_.check(&ListsLayout::rowLabel))
        return SaveOutcome::refusal(*refused, 0);
    if (const auto refused = sizes_.check([this](int r) { return sizeRowLabel(sizes_.rowKind(r)); }))
        return SaveOutcome::refusal(*refused, 1);
    const int boxes = sizes_.teamView() ? 3 : 4;
    for (int i = 0; i < boxes; ++i)
        if (!whole(percents[static_cast<std::size_t>(i)].isEmpty() ? QStringLiteral("0") : percents[static_cast<std::size_t>(i)]))
            return {Texts::get(detext::WholeNumberNeeded).arg(QStringLiteral("%"), QString::number(i + 1))};
    if (grid_.tableRows() == 0)
        return {}; // nothing more to store
    try {
        if (!QFileInfo::exists(path))
            return {Texts::get(detext::LayoutNotSaved).arg(path)};
        auto db = Database::open(path, {}, Database::Mode::ReadWrite);
        if (grid_.tableRows() > ListsFreeTextRow) {
            if (freeText.isEmpty())
                freeText = freeTextCaption(0);
            grid_.setName(ListsFreeTextRow, freeText);
        }
        sizes_.commit();
        for (int i = 0; i < boxes; ++i) {
            const int r = grid_.rowNamed(
                QString::fromLatin1(sizes_.teamView() ? TeamPercents[i] : IndividualPercents[i]), FlagsRow + 1);
            if (r >= 0)
                grid_.setField(r, QStringLiteral("Left"), whole(percents[static_cast<std::size_t>(i)]).value_or(0));
        }
        Transaction t(*db);
        grid_.save(*db);
        t.commit();
    } catch (const DbError& e) {
        return {Texts::get(detext::LayoutNotSaved).arg(e.message())};
    }
    return {};
}

} // namespace kta
