/*
 * Shows the model's development phases: a choice of two to five phases, an optional taxation phase
 * and the cells with the phases' texts. A click changes the model through a setter and then calls
 * Fill, which reads the cells and the taxation box back from the model. Layout does the wider work
 * of selecting the count button, adjusting to the model's kind and configuring the cells, and ends
 * in Fill. Both do nothing without a current model.
 */
#include "editor/gui/PhasesPageView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "editor/PhasesPage.h"
#include "editor/gui/MainForm.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "platform/qt/Cp1252.h"
#include "ui/controls/MyEdit.h"

namespace editor::gui {

namespace {

constexpr std::array<const char*, 4> kCountCaptions = {"Two Phases", "Three Phases", "Four Phases", "Five Phases"};

QLabel* Heading(QWidget* page, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(text), page);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

// The headings of the top row stand in the narrow band between the tab bar
// and the first cells: clear of the tab bar, as tall as their letters.
QLabel* TopHeading(QWidget* page, const char* name, const char* text, int left) {
  QLabel* label = Heading(page, name, text, left, 2);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The height is cut to the ascent plus one pixel, without the room for descenders; the top
  // alignment set above keeps the letters inside it.
  label->resize(label->width(), label->fontMetrics().ascent() + 1);
  return label;
}

}  // namespace

PhasesPageView::PhasesPageView(QWidget* page, CellAt cell, std::function<void()> distributionsRepaired)
    : QObject(page), cell_(std::move(cell)), distributionsRepaired_(std::move(distributionsRepaired)) {
  BuildControls(page);
}

void PhasesPageView::BuildControls(QWidget* page) {
  auto* group = new QGroupBox(QStringLiteral("Development Phases"), page);
  group->setObjectName(QStringLiteral("DevelopmentPhasesGroup"));
  group->setGeometry(480, 50, 200, 184);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(kCountCaptions[i]), group);
    // Index 0 stands for two phases, so the names run from RB_2 to RB_5 and the click passes on
    // the same number.
    button->setObjectName(QStringLiteral("RB_%1").arg(i + 2));
    button->setGeometry(12, 20 + 24 * i, 180, 22);
    connect(button, &QRadioButton::clicked, this, [this, i] { PhaseCountClick(i + 2); });
    countButtons_[i] = button;
  }
  auto* note = new QLabel(QStringLiteral("These are the core phases, estimated by the effort equation."), group);
  note->setWordWrap(true);
  note->setGeometry(12, 118, 180, 60);
  tax_ = new QCheckBox(QStringLiteral("Include 'Taxation' Phase"), page);
  tax_->setObjectName(QStringLiteral("Tax_CheckBox"));
  tax_->setToolTip(QStringLiteral("This optional phase is computed as a percentage of the Development phases"));
  tax_->setGeometry(480, 244, 200, 22);
  connect(tax_, &QCheckBox::clicked, this, [this](bool on) { TaxClick(on); });
  TopHeading(page, "PhaseAbbrevLabel", "Phase Abbreviations", 8);
  Heading(page, "PhasesLabel", "Phases", 76, 16);
  milestonesLabel_ = TopHeading(page, "Milestones_Label", "Milestones", 296);
  TopHeading(page, "SchemeNameLabel", "Scheme Name", 480);
}

// RB_2Click .. RB_5Click.
void PhasesPageView::PhaseCountClick(int count) {
  // The callback runs only when the choice returns true, and before the cells are filled again. It
  // is called without a test, so the constructor must be given a callable one.
  if (ChooseDevelopmentPhases(count)) distributionsRepaired_();
  Fill();
}

void PhasesPageView::TaxClick(bool included) {
  ChooseTaxationPhase(included);
  Fill();
}

void PhasesPageView::Layout() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  // A count below two is shown as two: a model with 0 phases selects RB_2. The model itself is
  // left unchanged.
  const int n = m->PhaseCount < 2 ? 2 : m->PhaseCount;
  for (int i = 0; i < 4; ++i) {
    // Selecting the model's count runs no click handler.
    const QSignalBlocker quiet(countButtons_[i]);
    countButtons_[i]->setChecked(i + 2 == n);
  }
  const bool cosysmo = m->ModelKind == models::kModelKindCOSYSMO;
  tax_->setEnabled(!cosysmo);
  milestonesLabel_->setVisible(!cosysmo);
  // The setups must come before Fill, which renews only part of what they configure.
  ApplyCellSetups(PhasesCells(), cell_);
  Fill();
}

void PhasesPageView::Fill() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  for (const CellSetup& s : PhasesCells()) {
    ui::TMyEdit* c = cell_(s.row, s.column);
    // Clicks come here without passing through Layout, so the arrow neighbours are renewed on
    // every fill to follow the setups for the new choice of phases.
    c->PelmarAbove = cell_(s.above[0], s.above[1]);
    c->PelmarBelow = cell_(s.below[0], s.below[1]);
    // Only the name and abbreviation rows have their enabled state renewed here; other cells keep
    // the one they got in Layout.
    if (s.row == kPhaseNameRow || s.row == kPhaseAbbrevRow) c->setEnabled(s.enabled);
    c->SetText(PhasesCellText(s.row, s.column));
  }
  {
    const QSignalBlocker quiet(tax_);
    tax_->setChecked(m->TaxPhaseEnabled != 0);
  }
  KeepWaterfallFlag();
}

}  // namespace editor::gui
