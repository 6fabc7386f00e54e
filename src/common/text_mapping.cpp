#include "common/text_mapping.h"

#include "common/database.h"

#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace kta {

namespace {

// What the function mapped(x) of one connection reaches: the mapping in place, if any. The
// function is made once per connection and lives as long as it (the engine drops the slot when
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
        sqlite3_result_text(ctx, a->text.data(), static_cast<int>(a->text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_value(ctx, kept ? kept : in);
    sqlite3_value_free(kept);
}

// The slot of the connection, the function made on first use.
Slot* slotOf(sqlite3* h)
{
    const std::lock_guard<std::mutex> lock(registryLock());
    const auto it = registry().find(h);
    if (it != registry().end())
        return it->second;
    auto* slot = new Slot{h, nullptr};
    if (sqlite3_create_function_v2(h, "mapped", 1, SQLITE_UTF8, slot, sqlMapped, nullptr, nullptr, forgetSlot) !=
        SQLITE_OK) {
        // The engine has already dropped the slot through forgetSlot.
        return nullptr;
    }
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
    std::string key(utf8, static_cast<size_t>(bytes));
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
        it = known_.emplace(std::move(key), std::move(a)).first;
    }
    if (!it->second.keep)
        ++replaced_;
    return &it->second;
}

int TextMapping::run(const QString& sql, const QVariantList& values)
{
    DirectStatement st(db_, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    try {
        return st.run();
    } catch (const DbError&) {
        if (failure_)
            std::rethrow_exception(failure_);
        throw;
    }
}

} // namespace kta
