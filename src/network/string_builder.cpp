/*
 * Keeps text in a QString whose size is the capacity and whose first length_ characters are the
 * content; behind them lie blanks or leftovers of earlier text. Room is made before characters are
 * written, and length_ is updated last.
 */
#include "network/string_builder.h"

#include <algorithm>

namespace kta {

void cStringBuilder::grow(int needed)
{
    if (needed <= Capacity())
        return;
    const int step = std::max(chunk_, 1);
    // Rounds up to whole chunks: with a chunk of 8192, capacity 8192 and 8193 needed, one chunk is
    // added.
    const int chunks = (needed - Capacity() + step - 1) / step;
    buffer_.append(QString(chunks * step, QLatin1Char(' ')));
}

void cStringBuilder::setTheString(const QString& text)
{
    if (text.isEmpty()) {
        buffer_.clear();
        length_ = 0;
        return;
    }
    grow(static_cast<int>(text.size()));
    std::copy(text.cbegin(), text.cend(), buffer_.begin());
    length_ = static_cast<int>(text.size());
}

void cStringBuilder::Append(const QString& text)
{
    if (text.isEmpty())
        return;
    const int n = static_cast<int>(text.size());
    grow(length_ + n);
    std::copy(text.cbegin(), text.cend(), buffer_.begin() + length_);
    length_ += n;
}

void cStringBuilder::Insert(int index, const QString& text)
{
    if (index < 0 || index > length_)
        throw SubscriptOutOfRange();
    if (text.isEmpty())
        return;
    const int n = static_cast<int>(text.size());
    grow(length_ + n);
    QChar* data = buffer_.data();
    // Copied from the end, because the tail moves right over itself and a forward copy would
    // overwrite characters not yet moved.
    std::copy_backward(data + index, data + length_, data + length_ + n);
    std::copy(text.cbegin(), text.cend(), data + index);
    length_ += n;
}

void cStringBuilder::Remove(int index, int count)
{
    // Written as a subtraction so that index + count cannot overflow.
    if (index < 0 || count < 0 || index > length_ || count > length_ - index)
        throw SubscriptOutOfRange();
    QChar* data = buffer_.data();
    std::copy(data + index + count, data + length_, data + index);
    length_ -= count;
}

int cStringBuilder::Find(const QString& text, int start, Qt::CaseSensitivity mode) const
{
    const qsizetype from = start <= 0 ? 0 : start - 1;
    if (from > buffer_.size())
        return 0;
    // The search also covers leftovers behind the content. The first match is the earliest, so if
    // it runs past length_ no later one fits.
    const qsizetype at = buffer_.indexOf(text, from, mode);
    if (at < 0 || at + text.size() > length_)
        return 0;
    return static_cast<int>(at) + 1;
}

void cStringBuilder::HeapMinimize()
{
    const int step = std::max(chunk_, 1);
    int capacity = Capacity();
    while (capacity - length_ > step)
        capacity -= step;
    if (capacity != Capacity())
        buffer_.truncate(capacity);
}

} // namespace kta
