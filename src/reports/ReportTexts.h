#pragma once
// Texts and values that several page reports show the same way.
#include <initializer_list>
#include <string>

namespace core {
struct ComponentRecord;
struct DistributionRecord;
}  // namespace core
namespace models {
struct ModelRecord;
}

namespace reports {

// The model's four-character ID.
std::string ModelId(const models::ModelRecord* model);
// The model's process-model name ("Waterfall"), trailing blanks removed.
std::string ProcessModelName(const models::ModelRecord* model);
// The model's currency text (one character).
std::string CurrencyText(const models::ModelRecord* model);
// prefix + the current model's currency, the whole cut to `cut` characters,
// + suffix: CostHeading("Cost (K", 8, ")") is "Cost (K$)".
std::string CostHeading(const std::string& prefix, size_t cut, const std::string& suffix);
// The current model's number of development phases (its last development
// phase).
int LastDevelopmentPhase();
// The component's development effort over its nominal effort; 0 when the
// nominal effort is 0.
double ComponentEaf(const core::ComponentRecord* component);
// "RQ+PD+..." style joins of the current model's phase codes.
std::string PhaseAbbrev(int phase);
// The codes of the phases first..last that the current model enables,
// joined by "+": "RQ+PD+DD+CT+IT".
std::string EnabledPhaseCodes(int first, int last);
// The codes of those of the phases that the current model enables, as one
// label: "RQ & PD", "IN, EL & TR", "CN".
std::string EnabledPhaseList(std::initializer_list<int> phases);
// The phases whose effort and cost the first increment holds outside the
// increments: phase 0, the first development phase and phase 6, where the
// model has them.
std::string InitialPhaseList();
// The same phases as a note names them in words: "RQ and PD", or "RQ, PD,
// and TX" where phase 6 is enabled.
std::string InitialPhasesInWords();

// A distribution as "Uniform(a,b)", triangular + "(a,b,c)", "Trap(a,b,c,d)"
// or "Normal(mean,sd)", each value 8 wide without decimals, leading blanks
// removed; empty for a point value. The triangular word is the caller's.
std::string DistributionText(const core::DistributionRecord& d, const char* triangular);

// The distribution of one size-driver cell of a component (size driver
// 1..8, complexity 1..5, reuse category 1..6).
const core::DistributionRecord& SizeDriverDistribution(const core::ComponentRecord* component, int driver,
                                                       int complexity, int reuse);

// A COCOMO II scale factor's text (factor 0..4: PREC, FLEX, RESL, TEAM,
// PMAT): its name for rating 0, the rating's description for ratings 1..6,
// empty for any other rating.
std::string ScaleFactorText(int factor, int rating);

}  // namespace reports
