#pragma once
// A growable text buffer for building one long request out of thousands of short records:
// it grows by whole chunks of blanks and appending copies only the new text. Positions given
// to Insert and Remove are 0-based; Find answers 1-based positions (0 for none).

#include <QString>
#include <stdexcept>

namespace kta {

// Insert or Remove outside the content (error 9, subscript out of range); the buffer is left
// as it was.
class SubscriptOutOfRange : public std::out_of_range {
public:
    SubscriptOutOfRange() : std::out_of_range("subscript out of range") {}
    static constexpr int Number = 9;
};

class cStringBuilder {
public:
    static constexpr int DefaultChunk = 8192;

    int Length() const { return length_; }
    int Capacity() const { return static_cast<int>(buffer_.size()); }
    int ChunkSize() const { return chunk_; }
    // The caller gives a positive step.
    void setChunkSize(int chunk) { chunk_ = chunk; }

    QString ToString() const { return buffer_.left(length_); }
    // Replaces the whole content; the empty text gives back the whole buffer.
    void setTheString(const QString& text);

    void Append(const QString& text);
    void AppendByVal(QString text) { Append(text); }
    // Inserts before character index (0..Length; Length appends).
    void Insert(int index, const QString& text);
    void InsertByVal(int index, QString text) { Insert(index, text); }
    // Removes count characters from index; the capacity stays.
    void Remove(int index, int count);
    // The 1-based position of text searched from the 1-based start (from the first character
    // when start <= 0); 0 when absent or when the match runs past the content.
    int Find(const QString& text, int start = 1, Qt::CaseSensitivity mode = Qt::CaseSensitive) const;
    // Gives back free whole chunks until at most one chunk is free.
    void HeapMinimize();

private:
    void grow(int needed);

    QString buffer_; // its size is the capacity; the content is its first length_ characters
    int length_ = 0;
    int chunk_ = DefaultChunk;
};

} // namespace kta
