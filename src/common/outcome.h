#pragma once
// The result of work that either succeeds or fails with a reason. The reason is returned, not
// written through an output argument, so that a caller cannot pass over it unseen.

#include <QString>
#include <optional>
#include <utility>

namespace kta {

class [[nodiscard]] Outcome {
public:
    Outcome() = default; // done
    static Outcome failure(QString reason)
    {
        Outcome o;
        o.reason_ = std::move(reason);
        return o;
    }
    bool ok() const { return !reason_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Why the work failed; empty when it did not.
    QString reason() const { return reason_.value_or(QString()); }

private:
    std::optional<QString> reason_;
};

} // namespace kta
