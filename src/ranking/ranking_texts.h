#pragma once
// The numbers of the resource texts that the ranking engine reads, with the English text as comment.

namespace kta::rankingText {

constexpr int AllCategories = 9; // "(All)"
constexpr int AllClubs = 10;     // "(All)"

} // namespace kta::rankingText
