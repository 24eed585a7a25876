#pragma once
// Monte Carlo trials: uncertain size inputs drawn from their distribution
// records, the trial arrays of the estimate, and the means that the final
// pass of a calculation uses.
#include <array>
#include <cstdint>
#include <vector>

#include "core/DistributionRecord.h"

namespace core {

struct EstimateRecord;

// Trials to run: 1 when every size is a point value or the program profile
// draws no trials, else the trial choice.
int NumberOfTrials();
// True when no component of the current estimate has an uncertain size.
bool AllPointEstimates();
// trialcount = NumberOfTrials and the trial arrays 1..trialcount zeroed.
void ClearTrials();
// Stores size, effort, cost and completion of the last pass as trial i.
void RecordTrial(int trial);
// The same results of the current estimate's last pass, stored as trial i of
// another record (the estimate a working copy was made of).
void RecordTrialInto(EstimateRecord& target, int trial);
// The fields of the current estimate's tree that a draw sets from a
// distribution, with that distribution, in the order of the draws (the other
// inputs a draw sets to 0).
struct DrawnInput {
  double* field = nullptr;
  const DistributionRecord* distribution = nullptr;
};
std::vector<DrawnInput> DrawnInputs();
// Every uncertain input of the current estimate set to a random draw, or to
// the mean of its distribution.
void DrawTrialInputs();
void SetInputsToMeans();

// A distribution made ready for drawing: its parameters converted to single
// precision once, as every draw converts them, or the value every draw gives
// (a point, or the mean of a distribution whose parameters do not fit).
struct PreparedDraw {
  uint8_t kind = kShapePoint;  // the shape; kShapePoint for a fixed value
  std::array<float, 4> p{};
  double value = 0;
};
PreparedDraw PrepareDraw(const DistributionRecord& d);
// One random draw: SampleDistribution of the record it was made from.
double Draw(const PreparedDraw& d);
// The prepared distributions of DrawnInputs, in the same order.
std::vector<PreparedDraw> PrepareDraws(const std::vector<DrawnInput>& inputs);

// One random draw of a distribution, and its mean.
double SampleDistribution(const DistributionRecord& d);
double DistributionMean(const DistributionRecord& d);
double TrapezoidMean(const DistributionRecord& d);

}  // namespace core
