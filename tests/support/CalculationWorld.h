#pragma once
// A fresh world for calculation tests: every core module back at its start,
// the built-in models in the catalogue with their start-up defaults chosen, and
// one estimate. EndCalculationWorld drops the estimates and the catalogue.
namespace test_support {

// False when the built-in models or the defaults could not be set up.
bool StartCalculationWorld();
void EndCalculationWorld();

}  // namespace test_support
