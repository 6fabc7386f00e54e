#include "common/text_mapping.h"

#include "common/database.h"

#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace kta {

namespace {

// What the functions mapped(x) and watched(...) of one connection reach: the mapping in place,
// if any. The functions are made once per connection and lives as long as it (the engine drops the slot when
// the connection closes), so that putting a mapping in place never redefines a function while
// other statements of the connection are running.
struct Slot {
    sqlite3* handle = nullptr;
    TextMapping* active = nullptr;
};

std::mutex& registryLock()
{
    static std::mutex m;
    return m;
}

std::unordered_map<sqlite3*, Slot*>& registry()
{
    static std::unordered_map<sqlite3*, Slot*> known;
    return known;
}

void forgetSlot(void* p)
{
    auto* slot = static_cast<Slot*>(p);
    {
        const std::lock_guard<std::mutex> lock(registryLock());
        const auto it = registry().find(slot->handle);
        if (it != registry().end() && it->second == slot)
            registry().erase(it);
    }
    delete slot;
}

void sqlMapped(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* in = argv[0];
    const int type = sqlite3_value_type(in);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* slot = static_cast<Slot*>(sqlite3_user_data(ctx));
    if (!slot->active) {
        sqlite3_result_error(ctx, "mapped() called with no mapping in place", -1);
        return;
    }
    // Reading a number or a blob as text changes how the value is held: keep a copy to give back.
    sqlite3_value* kept = type == SQLITE_TEXT ? nullptr : sqlite3_value_dup(in);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(in));
    const TextMapping::Answer* a = slot->active->answer(text ? text : "", text ? sqlite3_value_bytes(in) : 0);
    if (!a)
        sqlite3_result_error(ctx, "the text mapping failed", -1);
    else if (!a->keep)
        // The answer stays where it is until the mapping ends, after the statement.
        sqlite3_result_text(ctx, a->text.data(), static_cast<int>(a->text.size()), SQLITE_STATIC);
    else
        sqlite3_result_value(ctx, kept ? kept : in);
    sqlite3_value_free(kept);
}

void sqlWatched(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* slot = static_cast<Slot*>(sqlite3_user_data(ctx));
    if (!slot->active) {
        sqlite3_result_error(ctx, "watched() called with no mapping in place", -1);
        return;
    }
    RowValues row(argc - 1, reinterpret_cast<void**>(argv + 1));
    if (!slot->active->watch(row))
        sqlite3_result_error(ctx, "the watch of the rows failed", -1);
    else
        sqlite3_result_value(ctx, argv[0]);
}

sqlite3_value* engineValue(void** values, int column) { return static_cast<sqlite3_value*>(values[column]); }

// The slot of the connection, the functions made on first use. The functions are made outside
// the registry's lock: a function the engine refuses is dropped through forgetSlot, which takes it.
Slot* slotOf(sqlite3* h)
{
    {
        const std::lock_guard<std::mutex> lock(registryLock());
        const auto it = registry().find(h);
        if (it != registry().end())
            return it->second;
    }
    auto* slot = new Slot{h, nullptr};
    // The slot is the mapped function's to drop (a refused one is dropped by the engine at once):
    // watched only borrows it.
    if (sqlite3_create_function_v2(h, "mapped", 1, SQLITE_UTF8, slot, sqlMapped, nullptr, nullptr, forgetSlot) !=
        SQLITE_OK)
        return nullptr;
    if (sqlite3_create_function_v2(h, "watched", -1, SQLITE_UTF8, slot, sqlWatched, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return nullptr; // the slot stays with mapped until it is made again or the connection closes
    const std::lock_guard<std::mutex> lock(registryLock());
    registry()[h] = slot;
    return slot;
}

} // namespace

bool TextMapping::available(const Database& db)
{
    return !db.onServer() && db.handle() != nullptr;
}

TextMapping::TextMapping(Database& db, Map map) : db_(db), map_(std::move(map))
{
    if (!available(db))
        throw DbError(DbErrorKind::Other, QStringLiteral("No text mapping on this connection"));
    Slot* slot = slotOf(db.handle());
    if (!slot)
        throw DbError(DbErrorKind::Other, QStringLiteral("The text mapping could not be made on %1").arg(db.path()));
    if (slot->active)
        throw DbError(DbErrorKind::Other, QStringLiteral("A text mapping is already in place on %1").arg(db.path()));
    slot->active = this;
    slot_ = slot;
}

TextMapping::~TextMapping()
{
    static_cast<Slot*>(slot_)->active = nullptr;
}

const TextMapping::Answer* TextMapping::answer(const char* utf8, int bytes)
{
    if (failure_)
        return nullptr;
    const std::string_view key(utf8, static_cast<size_t>(bytes));
    if (!lastKey_ || *lastKey_ != key) {
        auto it = known_.find(key);
        if (it == known_.end()) {
            Answer a;
            try {
                if (const std::optional<QString> out = map_(QString::fromUtf8(utf8, bytes))) {
                    a.keep = false;
                    a.text = out->toStdString();
                }
            } catch (...) {
                failure_ = std::current_exception();
                return nullptr;
            }
            it = known_.emplace(std::string(key), std::move(a)).first;
        }
        lastKey_ = &it->first;
        lastAnswer_ = &it->second;
    }
    if (!lastAnswer_->keep)
        ++replaced_;
    return lastAnswer_;
}

bool TextMapping::watch(RowValues& row)
{
    if (failure_ || !watch_)
        return false;
    try {
        watch_(row);
    } catch (...) {
        failure_ = std::current_exception();
        return false;
    }
    return true;
}

int TextMapping::run(const QString& sql, const QVariantList& values)
{
    return run(sql, values, {});
}

int TextMapping::run(const QString& sql, const QVariantList& values, const std::function<void(RowValues&)>& watch)
{
    DirectStatement st(db_, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    watch_ = watch;
    try {
        const int changed = st.run();
        watch_ = nullptr;
        return changed;
    } catch (const DbError&) {
        watch_ = nullptr;
        if (failure_)
            std::rethrow_exception(failure_);
        throw;
    }
}

bool RowValues::isNull(int column) const { return sqlite3_value_type(engineValue(values_, column)) == SQLITE_NULL; }

bool RowValues::isInteger(int column) const
{
    return sqlite3_value_type(engineValue(values_, column)) == SQLITE_INTEGER;
}

qint64 RowValues::integer(int column) const
{
    sqlite3_value* v = engineValue(values_, column);
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    return value(column).toLongLong();
}

QString RowValues::text(int column) const
{
    sqlite3_value* v = engineValue(values_, column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString(QLatin1String(""));
    }
    default:
        return value(column).toString();
    }
}

QVariant RowValues::value(int column) const
{
    // What the Qt driver makes of each stored kind of value, as DirectStatement::value.
    sqlite3_value* v = engineValue(values_, column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString(QLatin1String("")));
    }
    }
}

QByteArrayView RowValues::utf8(int column)
{
    sqlite3_value* v = engineValue(values_, column);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QByteArrayView(bytes, sqlite3_value_bytes(v)) : QByteArrayView();
}

} // namespace kta
