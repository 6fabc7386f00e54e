#pragma once
// The two descending sorts used wherever the best N of a few scores are picked. Both are the
// same recursive partition sort; which of two equal values ends first (and so which
// gymnast's score counts when scores are equal) follows from its exact steps, so they are
// kept as they are rather than replaced by a library sort.

#include <QString>
#include <utility>
#include <vector>

namespace kta {

// A value of a sorted array: a number, a text, or unset.
// Two numbers compare numerically, two texts by character code (case-sensitive, no locale);
// a number is lower than any text; unset counts as 0 against a number and as the empty text
// against a text.
class SortValue {
public:
    enum class Kind { Unset, Number, Text };
    SortValue() = default;
    SortValue(double number) : kind_(Kind::Number), number_(number) {}
    SortValue(const QString& text) : kind_(Kind::Text), text_(text) {}
    SortValue(const char* text) : SortValue(QString::fromUtf8(text)) {}

    Kind kind() const { return kind_; }
    bool isUnset() const { return kind_ == Kind::Unset; }
    double number() const { return number_; }
    const QString& text() const { return text_; }

    // -1, 0 or 1.
    static int compare(const SortValue& a, const SortValue& b);
    friend bool operator>(const SortValue& a, const SortValue& b) { return compare(a, b) > 0; }
    friend bool operator<(const SortValue& a, const SortValue& b) { return compare(a, b) < 0; }
    friend bool operator==(const SortValue& a, const SortValue& b)
    {
        return a.kind_ == b.kind_ && a.number_ == b.number_ && a.text_ == b.text_;
    }

private:
    Kind kind_ = Kind::Unset;
    double number_ = 0.0;
    QString text_;
};

// Sorts values[first..last] (inclusive) in descending order, in place. A first or last of -1
// stands for the array's own bound and is written back. Nothing happens when first is not
// below last.
void OrdenarDescendent(std::vector<SortValue>& values, int& first, int& last);
// The whole array.
void OrdenarDescendent(std::vector<SortValue>& values);

// A score and its tag; only the score is compared, the two always move together.
using SortPair = std::pair<SortValue, QString>;

// The same sort over pairs, by their scores.
void OrdenarParelles(std::vector<SortPair>& pairs, int& first, int& last);
void OrdenarParelles(std::vector<SortPair>& pairs);

} // namespace kta
