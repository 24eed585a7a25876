#pragma once
// The program's one random generator and the draws of the Monte Carlo trials.
//
// The generator is a 32-bit linear congruential sequence that starts at seed 0
// when the program starts and is never reseeded, so every run of the program
// repeats the same sequence of draws.
#include <cstdint>

namespace core {

// The next value of the sequence, in [0, 1).
double NextRandom();
// Current seed (for tests and diagnostics).
uint32_t RandomSeed();
// Puts the sequence back to a seed RandomSeed gave (a calculation that drew
// ahead of a failed trial returns to where that trial's draws ended).
void SetRandomSeed(uint32_t value);
// Back to the program-start state (seed 0). Tests call it.
void ResetRandomGenerator();

// Draws in single precision.
float RandomUniform(float min, float max);
float RandomTriangular(float min, float likely, float max);
float RandomTrapezoidal(float min, float lower, float upper, float max);
float RandomNormal(float mean, float sd);

// Mean of a trapezoidal distribution (double precision).
double TrapezoidMean(double min, double lower, double upper, double max);

}  // namespace core
