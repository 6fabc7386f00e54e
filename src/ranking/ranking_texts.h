#pragma once
// The numbers of the resource texts that the ranking engine reads, with the English text as comment.

namespace kta::rankingText {

constexpr int AllCategories = 9; // "(All)"
constexpr int AllClubs = 10;     // "(All)"
constexpr int RanksNotComputed = 91900; // "The rankings could not be computed. The scores are saved."

} // namespace kta::rankingText
