#pragma once
// The totals of a model's distribution tables. The development phases of
// every column of the effort and schedule distributions (and, in an Ada
// COCOMO model, of its effort and schedule distributions at APM 0), and the
// activities of every column of the activity distribution of each phase the
// model uses, total 100 % (99.999 .. 100.001 accepted); the twelve labour
// classes of every phase total 0 or 100. Both programs check a model file
// against these rules as they read it, and the model editor saves no model
// that breaks them.
#include <string>
#include <vector>

#include "models/ModelRecord.h"

namespace modelfiles {

// The tables by the titles of their pages in the model editor.
// The Ada tables have no page: a model file's lines 31 and 56 set them.
enum class DistributionTable { Effort, Schedule, AdaEffort, AdaSchedule, Activity, Labor };

// A column (or, for the labour distribution, a phase) that does not total.
struct DistributionFault {
  DistributionTable table = DistributionTable::Effort;
  int mode = -1;       // 0..2; -1 for the labour distribution
  int phase = -1;      // 0..7; -1 for the effort and schedule distributions
  int sizeClass = -1;  // 0..4; -1 for the labour distribution
  double total = 0;
};

// Whether a column's total lies in 99.999..100.001, both ends included.
bool TotalIsHundred(double total);

using PhaseTable = models::Arr3<float, models::kModeCount, models::kDistPhaseCount, models::kSizeClassCount>;
using ActivitySlice = models::Arr2<float, models::kActivityMax + 1, models::kSizeClassCount>;

// The first size class whose development phases in the mode's table do not
// total, with that total; -1 when every column totals. A COSYSMO model's
// Medium column, which it uses for every size class, comes first.
int PhaseColumnFault(const models::ModelRecord& model, const PhaseTable& table, int mode, double& total);
// The same for the activities of one phase's slice of the activity distribution.
int ActivityColumnFault(const models::ModelRecord& model, const ActivitySlice& slice, double& total);

// The first column that does not total of each table the model's kind uses,
// in the order effort, schedule, Ada effort, Ada schedule, activity, labour;
// empty when every table totals.
std::vector<DistributionFault> DistributionFaults(const models::ModelRecord& model);

// "Effort Distribution", "Schedule Distribution", "Ada Effort Distribution
// at APM 0", "Ada Schedule Distribution at APM 0", "Activity Distribution",
// "Labor Distribution".
const char* DistributionTitle(DistributionTable table);

// The table and the column as the model editor shows them, and the total:
// "the Effort Distribution (Organic, Medium) totals 110%, not 100%"; the mode
// is left out where the editor shows none (COCOMO II, COSYSMO: the column of
// their mode 1, the one shown; another mode is named), the phase is
// named for the activity and labour distributions. The total has the decimals
// that set it apart from what it should be: "100.002%", "99.9985%", "50%".
std::string DistributionFaultText(const models::ModelRecord& model, const DistributionFault& fault);

// A column's total as the fault text shows it: the fewest decimals (up to
// six) that show the total as it is and that, read back, do not total 100.
std::string TotalText(double total);

}  // namespace modelfiles
