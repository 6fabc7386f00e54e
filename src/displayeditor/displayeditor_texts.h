#pragma once
// The numbered texts of the display layout editor and its monitor test (resources/texts.tsv),
// named by their English wording.

namespace kta::detext {

constexpr int Close = 94;              // "&Close"
constexpr int MonitorsWord = 1015;     // "Monitors"
constexpr int Correct = 1016;          // "It is correct"
constexpr int NotCorrect = 1017;       // "It is not correct"
constexpr int SecondOnTheLeft = 1018;  // "The secondary monitor is to the left of the main one."
constexpr int SecondOnTheRight = 1019; // "The secondary monitor is to the right of the main one."
constexpr int ExtendToTheRight = 1020; // set the computer's monitor as main, extend to the right
constexpr int RestartAfterChange = 1025; // close and reopen the program after a change

} // namespace kta::detext
