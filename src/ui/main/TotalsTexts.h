#pragma once
// What the automatic-estimation panel and the status bar show, computed from
// the current estimate without any window: the layout of the panel by the
// model's phases, and every label's text and hint by its object name. The
// main window only puts these on its labels.
#include <map>
#include <string>

#include "core/Estimate.h"

namespace ui {

// The four arrangements of the panel.
enum class TotalsLayoutKind { WithTX, WithRQ, SizesEqual, SizesDiffer };

struct TotalsLayoutTexts {
  TotalsLayoutKind kind = TotalsLayoutKind::WithRQ;
  std::string labelFirstPhase;  // phase 0's name, "&" doubled
  std::string labelPhaseOne;    // "RQ:"
  std::string label4Phases;     // "PD+DD+CT+IT:" (empty for COSYSMO)
  std::string labelTaxPhase;    // phase 6's name, "&" doubled (with TX)
  std::string labelTXPhase;     // "TX:" (with TX)
  std::string label5Phases;     // "RQ+PD+DD+CT+IT+TX:"
  std::string productivityCaption;
  std::string sizeLabelBCaption;
  std::string developmentCaption;
};

// From the current estimate's model and sizes.
TotalsLayoutTexts ComputeTotalsLayout();

struct LabelText {
  std::string text;
  std::string hint;
  bool setText = true;
  bool setHint = true;
};

struct TotalsTexts {
  // Label object name -> text and hint.
  std::map<std::string, LabelText> labels;
  // Size panel: both lines, or the single "Total Size:" line.
  bool sizesEqual = true;
  std::string status0;
  std::string status1;  // empty: left as it is (no current component)
  // The bytes of the estimate's and the component's names that begin the two
  // texts: the part that gives way when the status bar is too narrow.
  std::size_t status0Name = 0;
  std::size_t status1Name = 0;
  bool hasComponent = false;
};

// The values of a refresh of the current estimate (already calculated).
TotalsTexts ComputeTotals();

// The status-bar text of an effort adjustment factor: a blank for 0, "EAF: "
// and 6 characters below 10, "EAF:" and 7 characters from 10.
std::string EafText(float eaf);
// The component's factor: its effort over the enabled development phases
// divided by its nominal effort (0 when that is 0).
std::string EafText(const core::ComponentRecord* component);
// "Level:" and the level right-aligned in 4; "Parent: " and the parent's
// name, empty for the top component.
std::string LevelText(const core::ComponentRecord* component);
inline constexpr const char* kParentCaption = "Parent: ";
std::string ParentText(const core::ComponentRecord* component);

// "&" doubled, so that a label shows it; and "&&" shown as one "&".
std::string DoubleAmpersands(const std::string& text);
std::string SingleAmpersands(const std::string& text);

}  // namespace ui
