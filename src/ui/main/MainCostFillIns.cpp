// The Costs page (a row per phase the model uses, spread evenly, with its
// cost, inherit and labour-distribution choices) and the Rates page (the
// estimate's twelve labour classes), in the cost unit of the display setting.
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include "core/Component.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/controls/Tags.h"

namespace ui {

using namespace pages;

namespace {

// Rows 6 and 7 stand apart from the run of phases 0 to PhaseCount; LinkCostField hangs them on
// after its end.
constexpr int kTX = 6;
constexpr int kMN = 7;

core::ComponentRecord* Current() { return core::curest ? core::curest->curcomponent : nullptr; }

// Finds a label by kind and phase, as "CostPhaseLabel3" for phase 3. The names are given by
// BuildCostPageControls, which must have run.
QLabel* CostLabel(const char* kind, int phase) {
  return Find<QLabel>(QString::fromLatin1(kind) + QString::number(phase));
}
QCheckBox* CostBox(const char* kind, int phase) {
  return Find<QCheckBox>(QString::fromLatin1(kind) + QString::number(phase));
}

// The value shown for an amount per person-month: per person-hour divided by
// the model's hours per person-month; 0 without hours.
double CostShown(double perMonth, bool perHour) {
  // Needs an estimate with a model, which the fill-in methods check first. With 152 hours a
  // monthly 15200 shows as 100 an hour. The hours are tested before the unit, so without them the
  // monthly display is 0 as well.
  const int hours = core::curest->model->HoursPerPM;
  if (hours <= 0) return 0;
  return perHour ? perMonth / static_cast<double>(hours) : perMonth;
}

// Sets the words of all phases, not just the one being filled, so that after a change of unit no
// field goes on sending its number under the old unit's keyword.
void SetCostCommandWords(bool perHour) {
  for (int q = 0; q < kCostPhases; ++q) {
    Form().CostEdit[q]->PelmarCommand =
        perHour ? "CSTPH " + core::FormatInt(q, 1) + " "
                : core::FixedPhaseAbbrev(static_cast<core::PhaseIndex>(q)) + "COST";
  }
}

// Chains the cost fields in the order 0 to PhaseCount, then 6, then 7, leaving out switched-off
// phases at the ends. With PhaseCount 5 and row 6 off, field 5 has 7 below it and field 7 has 5
// above it. A row between PhaseCount and 6 matches no case and gets no neighbours.
void LinkCostField(int p) {
  TMyEdit* const* edit = Form().CostEdit.data();
  const int last = core::curest->model->PhaseCount;
  const bool tx = core::PhaseEnabled(kTX);
  TMyEdit* above = nullptr;
  TMyEdit* below = nullptr;
  if (p == 0) {
    below = edit[1];
  } else if (p >= 1 && p < last) {
    // Phase 1 heads the chain when phase 0 is off, so it must not point up to a hidden field.
    above = p == 1 && !core::PhaseEnabled(0) ? nullptr : edit[p - 1];
    below = edit[p + 1];
  } else if (p == last) {
    above = edit[last - 1];
    below = tx ? edit[kTX] : core::PhaseEnabled(kMN) ? edit[kMN] : nullptr;
  } else if (p == kTX) {
    above = edit[last];
    below = edit[kMN];
  } else if (p == kMN) {
    above = tx ? edit[kTX] : edit[last];
  }
  edit[p]->PelmarAbove = above;
  edit[p]->PelmarBelow = below;
}

void PlaceCostRow(int p, int top, bool perHour, const std::string& unit) {
  const std::string name = core::PhaseName(p);
  QLabel* phase = CostLabel("CostPhaseLabel", p);
  phase->move(phase->x(), top);
  phase->setText(Q(name));  // a label shows "&" as it is
  QLabel* currency = CostLabel("CostCurrencyLabel", p);
  currency->move(currency->x(), top);
  const auto& cur = core::curest->model->Currency;
  // The currency is counted text, so its length goes along with the characters instead of relying
  // on an end mark.
  currency->setText(Q(std::string(cur.Chars.data(), cur.Length)));
  TMyEdit* edit = Form().CostEdit[p];
  // The field goes 4 higher than the labels and the boxes 1 higher, so that controls of different
  // heights line up in one row. The x positions stay as the window set them.
  edit->move(edit->x(), top - 4);
  const double v = CostShown(core::CostPerPersonMonth(Current(), p), perHour);
  // Six digits hold any cost; the field drops the blanks its three typed
  // digits an hour leave no room for, so a cost of four digits shows whole.
  ShowFieldText(edit, core::FormatReal(6, 0, v));
  SetHint(edit, "What is the cost of a " + unit + " during " + name + "?");
  QCheckBox* inherit = CostBox("InheritCostCheckBox", p);
  inherit->move(inherit->x(), top - 1);
  // This replaces the bare caption "Inherit" that ConnectInheritBoxes goes by, so the boxes must
  // be connected before a row is first placed.
  inherit->setText(Q("Inherit " + core::ModelPhaseAbbrev(p)));
  SetHint(inherit, "Inherit " + name + " cost from parent component");
  QCheckBox* labor = CostBox("LaborCostCheckBox", p);
  labor->move(labor->x(), top - 1);
  SetHint(labor, "Derive the " + name + " cost from the Labor Rate Tab and the Labor Distribution Worksheet");
}

}  // namespace

namespace pages {

// The rows the window made for each phase get their names.
void BuildCostPageControls() {
  QWidget* page = Page(kCosts);
  // The lists are taken before "CostTabLabel" is made, and hold direct children only, because the
  // naming goes purely by position. An extra label or box among the rows would shift the names
  // after it.
  QList<QLabel*> labels = page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  QList<QCheckBox*> boxes = page->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
  // Each row owns two labels and two boxes, so row 3 takes numbers 6 and 7 of both lists. The loop
  // ends early if the page holds fewer rows.
  for (int p = 0; p < kCostPhases && 2 * p + 1 < labels.size() && 2 * p + 1 < boxes.size(); ++p) {
    labels[2 * p]->setObjectName(QStringLiteral("CostPhaseLabel%1").arg(p));
    labels[2 * p + 1]->setObjectName(QStringLiteral("CostCurrencyLabel%1").arg(p));
    boxes[2 * p]->setObjectName(QStringLiteral("InheritCostCheckBox%1").arg(p));
    boxes[2 * p + 1]->setObjectName(QStringLiteral("LaborCostCheckBox%1").arg(p));
  }
  MakeLabel(page, "CostTabLabel", QStringLiteral("Cost per Person-Month"), 224, 10, 200, 16);
  QWidget* rates = Page(kRates);
  MakeLabel(rates, "CostperPXLabel", QStringLiteral("Cost per Person-Month"), 163, 16, 140, 16);
  MakeLabel(rates, "StringGridImage", QString(), 19, 34, 286, 222)->setFrameShape(QFrame::Box);
  // The empty label serves as a frame and goes to the bottom so that it does not cover the name
  // and rate fields.
  Find<QWidget>("StringGridImage")->lower();
  MakeLabel(rates, "RatesLabel1", QStringLiteral("1) Enter the names and rates of your labor classes."), 330, 36,
            360, 16);
}

}  // namespace pages

// Spreads the rows from 47 towards 212; position counts from 1. With five rows the step is 165 / 4
// = 41, giving 47, 88, 129, 170 and 211; the whole-number division may leave the last row a little
// short of 212. Fewer than two rows return early, which also avoids a division by zero.
int CostRowTop(int position, int enabledCount) {
  if (enabledCount < 2) return 47;
  return 47 + ((212 - 47) / (enabledCount - 1)) * (position - 1);
}

void FillInPhaseCost(int p) {
  if (Replaying() || Current() == nullptr || core::curest->model == nullptr || p < 0 || p >= kCostPhases) return;
  const bool perHour = core::IsCostPerPersonHour();
  const std::string unit = core::CostUnitName();
  SetCaption("CostTabLabel", "Cost per " + unit);
  // n counts the enabled phases and k the place of p among them, so hidden phases leave no gap.
  // With phases 1 to 5 enabled, phase 3 gets k = 3 of n = 5 and a top of 129.
  int n = 0, k = 0;
  for (int q = 0; q < kCostPhases; ++q) {
    if (!core::PhaseEnabled(q)) continue;
    ++n;
    if (q <= p) ++k;
  }
  TMyEdit* edit = Form().CostEdit[p];
  // The limit is set before PlaceCostRow shows the text, so the text is fitted to the digits of
  // the current unit.
  edit->SetMaxCharacters(perHour ? 3 : 6);
  SetCostCommandWords(perHour);
  const bool enabled = core::PhaseEnabled(p);
  if (enabled) PlaceCostRow(p, CostRowTop(k, n), perHour, unit);
  // Three digits an hour fit the narrow field; a cost of more widens it.
  edit->ResizeToShowText(perHour ? 32 : 56);
  // The parts of a row are shown or hidden together. A switched-off phase keeps its old place but
  // cannot be seen.
  for (QWidget* w : {static_cast<QWidget*>(CostLabel("CostPhaseLabel", p)),
                     static_cast<QWidget*>(CostLabel("CostCurrencyLabel", p)), static_cast<QWidget*>(edit),
                     static_cast<QWidget*>(CostBox("InheritCostCheckBox", p)),
                     static_cast<QWidget*>(CostBox("LaborCostCheckBox", p))}) {
    w->setVisible(enabled);
  }
  const bool inherited = Current()->costinherit[p] != 0;
  SetMark(CostBox("InheritCostCheckBox", p), inherited);
  // Inheriting wins over a labour mix, so the two boxes of a row are not marked at the same time.
  SetMark(CostBox("LaborCostCheckBox", p), !inherited && Current()->labormix[p] != 0);
  LinkCostField(p);
}

void FillInLaborRates() {
  if (Replaying() || core::curest == nullptr || core::curest->model == nullptr) return;
  const bool perHour = core::IsCostPerPersonHour();
  const std::string unit = core::CostUnitName();
  SetCaption("CostperPXLabel", "Cost per " + unit);
  // Classes count from 1, while the field arrays and the numbers in the command lines count from
  // 0: class 1 uses LaborRateEdit[0] and sends number 0.
  for (int i = 1; i <= kLaborClassRows; ++i) {
    TMyEdit* rate = Form().LaborRateEdit[i - 1];
    rate->SetMaxCharacters(perHour ? 3 : 6);
    rate->PelmarCommand = perHour ? "WSCSTPH " + core::FormatInt(i - 1, 2) + " "
                                  : "WSCOST " + core::FormatInt(i - 1, 2) + " 0 ";
    ShowFieldText(Form().LaborNameEdit[i - 1], core::LaborClassName(i));
    ShowFieldText(rate, std::string(11, ' ') + core::FormatReal(6, 0, CostShown(core::LaborRate(i), perHour)));
    SetHint(rate, "Enter the cost per " + unit);
  }
  // The hint is read back from the first rate field, so the loop must have set it. The frame and
  // the caption then say the same as the fields.
  const std::string hint = Hint(Form().LaborRateEdit[0]);
  SetHint(Find<QWidget>("StringGridImage"), hint);
  SetHint(Find<QWidget>("CostperPXLabel"), hint);
  // The button is made by ConnectWorksheets, which has to run before this fill.
  SetHint(Find<QWidget>("UseWorksheet"), "The Labor Distribution Worksheet is another way to compute the Cost per " +
                                             unit + ".  It's used with the Labor Rates Tab.");
}

}  // namespace ui
