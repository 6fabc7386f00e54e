#pragma once
// The source of the draws' random numbers: seeded from the clock in the program, with a
// fixed seed in tests.

#include <QtGlobal>
#include <memory>
#include <random>

namespace kta {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform fraction from 0 up to but not including 1.
    virtual double fraction() = 0;
    // A whole number from 1 to n, as the draws pick one among n.
    int pick(int n);
};

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(quint64 seed) : engine_(seed) {}
    double fraction() override;

private:
    std::mt19937_64 engine_;
};

// A source seeded from the clock.
std::unique_ptr<RandomSource> clockRandom();

} // namespace kta
