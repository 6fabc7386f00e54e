#pragma once
// The numbers of the resource texts that the queries show, with the English text as comment.

namespace kta::queryText {

constexpr int Query = 64;                  // "Query"
constexpr int Of = 376;                    // "of"
constexpr int Results = 488;               // "Results"
constexpr int Calculation = 499;           // "Calculation"

} // namespace kta::queryText
