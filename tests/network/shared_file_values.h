#pragma once
// The scores of the shared-file test: what each computer types for a gymnast on an apparatus,
// so that the test can check every stored value against what was typed.

#include "common/score.h"

namespace kta::test {

constexpr int SharedGymnasts = 500;
constexpr int SharedCategories = 10;

inline Milli sharedD(qint64 num, int aparell) { return 3000 + ((num * 7 + aparell * 13) % 20) * 100; }
inline Milli sharedE(qint64 num, int aparell) { return 7000 + ((num * 11 + aparell * 3) % 25) * 100; }

} // namespace kta::test
