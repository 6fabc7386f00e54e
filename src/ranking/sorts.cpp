#include "ranking/sorts.h"

namespace kta {

int SortValue::compare(const SortValue& a, const SortValue& b)
{
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    Kind ka = a.kind_, kb = b.kind_;
    if (ka == Kind::Unset && kb == Kind::Unset)
        return 0;
    if (ka == Kind::Unset)
        return kb == Kind::Number ? sign(0.0, b.number_) : sign(QString().compare(b.text_), 0);
    if (kb == Kind::Unset)
        return ka == Kind::Number ? sign(a.number_, 0.0) : sign(a.text_.compare(QString()), 0);
    if (ka == Kind::Number && kb == Kind::Number)
        return sign(a.number_, b.number_);
    if (ka == Kind::Text && kb == Kind::Text) {
        const int c = a.text_.compare(b.text_, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return ka == Kind::Number ? -1 : 1; // a number is lower than any text
}

namespace {

// The middle of first..last rounded to the nearest whole number, a half to the even one.
int middle(int first, int last)
{
    const int sum = first + last;
    if (sum % 2 == 0)
        return sum / 2;
    const int low = (sum - 1) / 2; // sum is odd and not negative here
    return low % 2 == 0 ? low : low + 1;
}

const SortValue& keyOf(const SortValue& v) { return v; }
const SortValue& keyOf(const SortPair& p) { return p.first; }

template <typename T>
void partitionSort(std::vector<T>& a, int first, int last)
{
    if (first >= last)
        return;
    const SortValue pivot = keyOf(a[static_cast<size_t>(middle(first, last))]);
    int i = first;
    int j = last;
    do {
        // The scans stop at the pivot value or at a value swapped past them; the bound tests
        // only guard the array and never stop a scan that the values would not stop.
        while (i < last && keyOf(a[static_cast<size_t>(i)]) > pivot)
            ++i;
        while (j > first && keyOf(a[static_cast<size_t>(j)]) < pivot)
            --j;
        if (j >= i) {
            std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    } while (j >= i);
    if (first < j)
        partitionSort(a, first, j);
    if (i < last)
        partitionSort(a, i, last);
}

template <typename T>
void sortRange(std::vector<T>& a, int& first, int& last)
{
    if (a.empty())
        return;
    if (first == -1)
        first = 0;
    if (last == -1)
        last = static_cast<int>(a.size()) - 1;
    if (first < 0 || last >= static_cast<int>(a.size()))
        return;
    partitionSort(a, first, last);
}

} // namespace

void OrdenarDescendent(std::vector<SortValue>& values, int& first, int& last)
{
    sortRange(values, first, last);
}

void OrdenarDescendent(std::vector<SortValue>& values)
{
    int first = -1, last = -1;
    sortRange(values, first, last);
}

void OrdenarParelles(std::vector<SortPair>& pairs, int& first, int& last)
{
    sortRange(pairs, first, last);
}

void OrdenarParelles(std::vector<SortPair>& pairs)
{
    int first = -1, last = -1;
    sortRange(pairs, first, last);
}

} // namespace kta
