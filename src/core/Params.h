#pragma once
// Parameter accessors: where every value the calculation needs comes from.
//
// Accessors without an estimate argument work on the current estimate curest
// and its model. Component settings resolve inheritance: the value "*" (the
// inherit flag, or SettingKind 0 for the reuse settings) takes the parent's
// value, and at the top component the model's default. Overloads that take an
// estimate first use that estimate's model instead of curest's.
//
// Indices outside their declared ranges (labour class 1..12, increments of the
// filters and delays, increments 2..20 of the start milestones, phases,
// drivers and ratings) are programming errors: they throw std::out_of_range.
#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Estimate.h"

namespace core {

// The byte of the five reuse settings AA, SU, UNFM, MNSU and MNUNFM (component
// and model alike), read with its top bit cleared.
enum SettingKind : uint8_t {
  skInherit = 0,      // "*": the parent's setting; the model's at the top
  skSameAsDev = 1,    // "=": MNSU / MNUNFM follow SU / UNFM
  skUserValue = 2,    // the typed value in the neighbouring field
  skLevelA = 3,       // levels a..f
  skLevelB = 4,
  skLevelC = 5,
  skLevelD = 6,
  skLevelE = 7,
  skLevelF = 8,
  skNoSetting = 9,
};

// ---- Model-level values of the current estimate -----------------------------
int DevelopmentMode();
// 0 COCOMO 81, 1 Ada COCOMO, 2 COCOMO II, 3 COSYSMO; 3 without a current
// estimate or model.
int ModelKind();
float EffortCoefficient();
float ScheduleCoefficient();
float MaintenanceCoefficient();
float EffortExponent();
float ScheduleExponent();
float MaintenanceExponent();
// COCOMO II: the weights of the five scale-factor ratings / 100; else 0.
float ScaleFactorSum();
// Ada COCOMO process-model adjustments (else 0). With the worksheet in use
// they first store the worksheet's result in apm / mnapm.
float AdaApm();
float AdaMnApm();
float ScheduleConstraintFactor();
int32_t LaborRate(int laborClass);
std::string LaborClassName(int laborClass);
std::string LaborClassNamePadded(int laborClass);  // exactly 17 characters

// ---- Inherited component settings ------------------------------------------
// These cache the resolved value in the component's own value field (its
// inherit flag stays, so the next call resolves again).
int16_t ComponentBrak(ComponentRecord* c);
int16_t ComponentPact(ComponentRecord* c);
int16_t ComponentAmcf(ComponentRecord* c);
uint8_t ComponentCpi(ComponentRecord* c);
int16_t ComponentAdaptPercent(ComponentRecord* c, int which);  // 0 CM, 1 DM, 2 IM
int16_t ComponentDsiPerFP(ComponentRecord* c);
float ComponentPcaf(ComponentRecord* c);
int32_t CostPerPersonMonth(ComponentRecord* c, int phase);
// These resolve by SettingKind without caching.
int16_t ComponentAssessment(ComponentRecord* c);
int16_t ComponentSwUnderstanding(ComponentRecord* c);
float ComponentUnfamiliarity(ComponentRecord* c);
int16_t ComponentMnUnderstanding(ComponentRecord* c);
float ComponentMnUnfamiliarity(ComponentRecord* c);

int16_t ComponentBrak(EstimateRecord* estimate, ComponentRecord* c);
int16_t ComponentPact(EstimateRecord* estimate, ComponentRecord* c);
int16_t ComponentAmcf(EstimateRecord* estimate, ComponentRecord* c);
uint8_t ComponentCpi(EstimateRecord* estimate, ComponentRecord* c);
int16_t ComponentAdaptPercent(EstimateRecord* estimate, ComponentRecord* c, int which);
int16_t ComponentDsiPerFP(EstimateRecord* estimate, ComponentRecord* c);
float ComponentPcaf(EstimateRecord* estimate, ComponentRecord* c);
int32_t CostPerPersonMonth(EstimateRecord* estimate, ComponentRecord* c, int phase);
// The cost per person-month a component sets itself (its labour mix or its
// typed cost), and the model's, which a top component that inherits takes.
int32_t OwnCostPerPersonMonth(const EstimateRecord* estimate, const ComponentRecord* c, int phase);
int32_t ModelCostPerPersonMonth(const EstimateRecord* estimate, int phase);
int16_t ComponentAssessment(EstimateRecord* estimate, ComponentRecord* c);
int16_t ComponentSwUnderstanding(EstimateRecord* estimate, ComponentRecord* c);
float ComponentUnfamiliarity(EstimateRecord* estimate, ComponentRecord* c);
int16_t ComponentMnUnderstanding(EstimateRecord* estimate, ComponentRecord* c);
float ComponentMnUnfamiliarity(EstimateRecord* estimate, ComponentRecord* c);

// ---- Cost drivers ------------------------------------------------------------
// The effective setting of one driver for a component (development or
// maintenance), copied into the component's own fields on the way. For a
// driver that does not apply (disabled, or MODP maintenance under Ada COCOMO)
// sameasdev, rated and value are false/0 and rating is left untouched.
void EffectiveDriverRating(ComponentRecord* c, int driver, bool development, bool& sameasdev, bool& rated,
                           uint8_t& rating, float& value);
float DriverValueAtRating(int driver, int phase, int rating);
float MaintDriverValueAtRating(int driver, int rating);
float DriverValueIfEnabled(int driver, bool development, int phase, int rating);
// Whether the model defines a multiplier for the rating (none beyond XH).
// The MODP maintenance one follows the estimate's size.
bool DevRatingDefined(int driver, int rating);
bool MaintRatingDefined(int driver, int rating);
float DriverMultiplier(ComponentRecord* c, int driver, bool development, int phase);
float CurrentDriverMultiplier(int driver, bool development, int phase);
bool MaintenanceSameAsDevelopment(ComponentRecord* c, int driver);

// While one of these lives, the MODP maintenance multiplier places this total
// size among the size classes instead of summing the estimate's tree again.
// A calculation pass, whose total does not change, holds one.
class ModpTotalSizeScope {
 public:
  explicit ModpTotalSizeScope(double totalSize);
  ~ModpTotalSizeScope();
  ModpTotalSizeScope(const ModpTotalSizeScope&) = delete;
  ModpTotalSizeScope& operator=(const ModpTotalSizeScope&) = delete;

 private:
  bool hadSize_;
  double previous_;
};

// ---- Filters, milestones, phases --------------------------------------------
int16_t EffortFilter(int phase, int increment);
int16_t ScheduleFilter(int phase, int increment);
int IncrementStartMilestone(int increment);
int MilestoneListPosition(int milestone);
int MilestoneAtListPosition(int position);
float IncrementDelay(const EstimateRecord* estimate, int row, int increment);
bool PhaseEnabled(int phase);
bool EstPhaseEnabled(const EstimateRecord* estimate, int phase);

// ---- Texts -----------------------------------------------------------------
std::string ComponentComment(const ComponentRecord* c);
std::string EstimateComment(const EstimateRecord* e);
std::string ComponentId(const ComponentRecord* c);
std::string EstimateId(const EstimateRecord* e);

}  // namespace core
