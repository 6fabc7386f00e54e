#pragma once
// The numbers of the resource texts that the format translation builds in its own code (the
// labels of the judges' seats), with the English text as comment. The other texts of the
// translation are named by the recipes of the translation rows (format_texts.tsv).

namespace kta::translationText {

constexpr int Floor = 65;         // Floor
constexpr int Beam = 66;          // Beam
constexpr int Bars = 67;          // Bars
constexpr int Vault = 68;         // Vault
constexpr int Team = 117;         // Team
constexpr int Federation = 268;   // Federation
constexpr int Name = 562;         // Name
constexpr int OfJudgeNumber = 732; // of the Judge nº
constexpr int OfExpertJudge = 748; // of Expert Judge nª
constexpr int OfLineJudge = 749;  // of Line Judge nº
constexpr int OfTimeJudge = 750;  // of Time Judge

} // namespace kta::translationText
