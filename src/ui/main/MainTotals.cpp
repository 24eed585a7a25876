/*
 * Keeps the main window's totals panel, status bar and automatic-estimation switch in step with
 * the current estimate. The widgets are built with object names and looked up by those names
 * afterwards, so no widget pointers are kept. A refresh goes through ShowTotals, which lays out
 * the panel for the model, lets DecideRefresh recalculate while automatic estimation is on, and
 * fills the labels; the reports and live sheets follow only if that refresh took place. The core
 * flags AutomaticEstimation and RecalcNeeded and the estimate's needscalc steer this path.
 * InstallAutomaticEstimation has to run first, since lookups of unbuilt widgets simply do nothing.
 */
#include "ui/main/MainTotals.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "commands/FileState.h"
#include "core/Calculate.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"
#include "platform/qt/Cp1252.h"
#include "reports/gui/ReportWindows.h"
#include "ui/main/MainPages.h"
#include "ui/main/MainPelmarForm.h"
#include "ui/main/MainSteps.h"
#include "ui/main/TotalsTexts.h"

namespace ui {

namespace {

constexpr int kCellWidth = 84;
constexpr int kCosysmoCellWidth = 120;
constexpr int kRowTops[] = {29, 52, 75, 98};  // RQ, development, TX, total
// The phase codes end 4 pixels left of the first vertical bevel, which LayoutCocomo puts at 203.
constexpr int kRowNamesLeft = 9, kPhaseCodesRight = 199;

// Each hint names what a press will do, so kOnHint is the one shown while the switch is on.
const char* const kOnHint = "Press to turn auto re-calculation off";
const char* const kOffHint = "Press to turn auto re-calculation on";

TMainPelmarForm* Form() { return MainPelmarForm; }

// Searches the form's whole widget tree by object name. The result is null before the form exists
// or when no label has that name, so callers test it.
QLabel* Label(const char* name) {
  return Form() ? Form()->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}
QWidget* Widget(const char* name) {
  return Form() ? Form()->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}
QToolButton* AutoCalcButton() {
  return Form() ? Form()->findChild<QToolButton*>(QStringLiteral("AutoCalcButton")) : nullptr;
}
QAction* AutoCalcMenuItem() {
  return Form() ? Form()->findChild<QAction*>(QStringLiteral("MenuAutomaticEstimation")) : nullptr;
}

// While this holds, AutoEstimate and LayoutTotalsPanel return at once; ForceAutoEstimate goes
// ahead regardless.
bool Replaying() { return commands::ReadingEstimateFile || commands::ImportingUSCFile; }

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// The parent owns the label, and the object name is the only handle later code has on it. Plain
// text format keeps a name containing markup characters from being rendered as rich text.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text, int left, int top, int width,
                 Qt::Alignment align = Qt::AlignLeft) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(left, top, width, 16);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QFrame* NewBevel(QWidget* parent, const char* name, bool vertical, int left, int top, int length) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(QString::fromLatin1(name));
  bevel->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(left, top, vertical ? 2 : length, vertical ? length : 2);
  return bevel;
}

// Cells are created at left 0 because their columns depend on the layout: AlignColumns moves them
// once the bevels are placed and the widths set.
void BuildResultsRows(QWidget* results) {
  NewLabel(results, "IncrementLabel", "", 9, 6, 190);
  for (const char* name : {"EffortLabel", "DurationLabel", "CurrencyLabel", "ProductivityLabel"}) {
    NewLabel(results, name, "", 0, 6, kCellWidth, Qt::AlignRight);
  }
  NewLabel(results, "LabelFirstPhase", "", kRowNamesLeft, kRowTops[0], 140);
  NewLabel(results, "DevelopmentLabel", "Development", kRowNamesLeft, kRowTops[1], 150);
  NewLabel(results, "LabelTaxPhase", "", kRowNamesLeft, kRowTops[2], 140);
  NewLabel(results, "Total", "Total", kRowNamesLeft, kRowTops[3], 60);
  const std::array<const char*, 4> codes = {"LabelPhaseOne", "Label4Phases", "LabelTXPhase", "Label5Phases"};
  const std::array<std::array<const char*, 4>, 4> cells = {{{"RQEffort", "RQDuration", "RQCost", ""},
                                                             {"DevEffort", "DevDuration", "DevCost", "DevProd"},
                                                             {"TXEffort", "TXDuration", "TXCost", ""},
                                                             {"TotalEffort", "TotalDuration", "TotalCost", "TotalProd"}}};
  for (int row = 0; row < 4; ++row) {
    NewLabel(results, codes[row], "", kPhaseCodesRight - 130, kRowTops[row], 130, Qt::AlignRight);
    for (const char* cell : cells[row]) {
      // The RQ and TX rows have no productivity figure; their empty name marks a cell that is not
      // created.
      if (cell[0] != '\0') NewLabel(results, cell, "", 0, kRowTops[row], kCellWidth, Qt::AlignRight);
    }
  }
  for (const char* name : {"SizeLabelA", "SizeLabelB", "SizeLabelC", "SizeLabelD"}) {
    // Hidden from the start; LayoutCosysmo is what shows them.
    NewLabel(results, name, "", 0, 28, kCellWidth, Qt::AlignRight)->hide();
  }
  NewBevel(results, "Auto_Bevel_Horz1", false, 0, 23, 572);
  NewBevel(results, "Auto_Bevel_Horz2", false, 0, 46, 571);
  NewBevel(results, "Bevel14", false, 0, 69, 572);
  NewBevel(results, "TXBevel", false, 0, 92, 572);
  for (const char* name : {"Auto_Bevel1", "Auto_Bevel2", "Auto_Bevel3", "Auto_Bevel4", "Auto_Bevel5"}) {
    NewBevel(results, name, true, 0, 0, 115);
  }
}

void BuildSizePanel(QWidget* autoest) {
  auto* size = new QFrame(autoest);
  size->setObjectName(QStringLiteral("Panel_for_Total_Size"));
  size->setFrameShape(QFrame::Box);
  size->setGeometry(587, 18, 115, 94);
  NewLabel(size, "EquivalentSizeLabel", "Equivalent Size", 4, 4, 107, Qt::AlignHCenter);
  NewLabel(size, "AutoDelSizeLabel", "Delivered:", 6, 27, 103);
  NewLabel(size, "DeliveredSize", "", 6, 43, 103, Qt::AlignRight);
  NewLabel(size, "AutoDevSizeLabel", "Developed:", 6, 59, 103);
  NewLabel(size, "DevelopedSize", "", 6, 75, 103, Qt::AlignRight);
}

void BuildTotalsPanel(QWidget* autoest) {
  auto* results = new QFrame(autoest);
  results->setObjectName(QStringLiteral("Panel_for_Autoest_Results"));
  results->setGeometry(8, 7, 572, 117);
  // A plain child widget does not paint its Window colour by itself, so without this the palette's
  // background would not show.
  results->setAutoFillBackground(true);
  QPalette white = results->palette();
  white.setColor(QPalette::Window, Qt::white);
  results->setPalette(white);
  // Created before the labels so that it lies beneath them in the stacking order of siblings.
  auto* frame = new QFrame(results);
  frame->setObjectName(QStringLiteral("ResultsBevel"));
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(0, 0, 572, 117);
  BuildResultsRows(results);
  BuildSizePanel(autoest);
}

QLabel* StatusPanel(int panel) {
  return Form() ? Form()->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel)) : nullptr;
}

// A panel's text in three parts, the middle one a name that may be elided.
struct StatusParts {
  QString before, name, after;
};

// Reads back what SetStatusPanel stored. A panel that has never been set yields three empty
// strings.
StatusParts PartsOf(const QLabel* panel) {
  return {panel->property("textBefore").toString(), panel->property("textName").toString(),
          panel->property("textAfter").toString()};
}

// The width the panel needs for the text.
int WidthFor(QLabel* panel, const QString& text) {
  if (text.isEmpty()) return 0;
  panel->setText(text);
  return panel->sizeHint().width();
}

// The text with its name elided to fit the panel's width.
QString FittedText(QLabel* panel, const StatusParts& p) {
  // The name gets what the fixed parts leave over: with room for 200 pixels and 50 taken by the
  // text before and after, it is elided to 150. The clamp to 0 covers fixed parts that alone
  // exceed the room.
  const QString whole = p.before + p.name + p.after;
  const QFontMetrics metrics = panel->fontMetrics();
  const int room = panel->contentsRect().width() - 2 * panel->margin();
  if (p.name.isEmpty() || metrics.horizontalAdvance(whole) <= room) return whole;
  const int forName = room - metrics.horizontalAdvance(p.before + p.after);
  return p.before + metrics.elidedText(p.name, Qt::ElideRight, std::max(forName, 0)) + p.after;
}

// Places the panels side by side, each as wide as its text needs; where the
// bar is too narrow, names give way, never the EAF or the level.
void PlaceStatusPanels(QWidget* statusBar) {
  std::array<QLabel*, kStatusPanels> panels{};
  std::array<int, kStatusPanels> needed{};
  std::array<int, kStatusPanels> least{};
  for (int i = 0; i < kStatusPanels; ++i) {
    panels[i] = statusBar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    if (panels[i] == nullptr) return;
    const StatusParts p = PartsOf(panels[i]);
    needed[i] = WidthFor(panels[i], p.before + p.name + p.after);
    // The least width is that of the text with its name cut down to a bare ellipsis. A text
    // without a name cannot shrink, so its least equals its need.
    least[i] = p.name.isEmpty() ? needed[i] : WidthFor(panels[i], p.before + QChar(0x2026) + p.after);
  }
  // 710 is the sum of kStatusWidths, so on a narrower bar the panels are laid out as if it were
  // 710 wide and run past its right edge.
  const std::array<int, kStatusPanels> widths = StatusPanelWidths(needed, least, std::max(statusBar->width(), 710));
  int left = 0;
  for (int i = 0; i < kStatusPanels; ++i) {
    panels[i]->setGeometry(left, 0, widths[i], 19);
    // Must follow setGeometry, because FittedText reads the panel's new width.
    panels[i]->setText(FittedText(panels[i], PartsOf(panels[i])));
    left += widths[i];
  }
}

void BuildStatusPanels(QWidget* statusBar) {
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* panel = new QLabel(statusBar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
  }
  // Done after the loop because PlaceStatusPanels gives up unless all the panels exist.
  PlaceStatusPanels(statusBar);
}

// ---- Layout -----------------------------------------------------------------

void SetShown(std::initializer_list<const char*> names, bool shown) {
  for (const char* name : names) {
    if (QWidget* w = Widget(name)) w->setVisible(shown);
  }
}

// Moves one coordinate and keeps the other; a name that is not found is ignored.
void SetLeft(const char* name, int left) {
  if (QWidget* w = Widget(name)) w->move(left, w->y());
}

void SetTop(const char* name, int top) {
  if (QWidget* w = Widget(name)) w->move(w->x(), top);
}

int LeftOf(const char* name) { return Widget(name) ? Widget(name)->x() : 0; }
int TopOf(const char* name) { return Widget(name) ? Widget(name)->y() : 0; }
int WidthOf(const char* name) { return Widget(name) ? Widget(name)->width() : 0; }

// Captions are passed through SingleAmpersands before display, which the texts set by ApplyLabel
// are not.
void SetCaption(const char* name, const std::string& text) {
  if (QLabel* label = Label(name)) label->setText(platform::TextToQString(SingleAmpersands(text)));
}

// Ends the labels 7 pixels left of the bevel, so bevel positions and label widths must be final
// before this runs. With Auto_Bevel2 at 295 and a cell 84 wide, the left edge is 295 - 84 - 7 =
// 204, just right of Auto_Bevel1 at 203.
void AlignColumn(std::initializer_list<const char*> names, const char* bevel) {
  for (const char* name : names) SetLeft(name, LeftOf(bevel) - WidthOf(name) - 7);
}

// The fifth bevel is moved even when it is to be hidden, since AlignColumns still measures the
// productivity column from it: at 571 with cells of 84 the column starts at 480.
void PlaceBevels(const std::array<int, 5>& lefts, bool fifth) {
  const std::array<const char*, 5> names = {"Auto_Bevel1", "Auto_Bevel2", "Auto_Bevel3", "Auto_Bevel4", "Auto_Bevel5"};
  for (int i = 0; i < 5; ++i) SetLeft(names[i], lefts[i]);
  SetShown({"Auto_Bevel5"}, fifth);
}

// Each row's name stands at the left and its phase codes end at
// kPhaseCodesRight, every label as wide as its text, so that a long phase
// name ("Development Test & Eval") or a row of seven phase codes shows whole.
void FitRowCaptions() {
  const auto textWidth = [](const QLabel& label) { return label.fontMetrics().horizontalAdvance(label.text()); };
  for (const char* name : {"LabelFirstPhase", "DevelopmentLabel", "LabelTaxPhase", "Total"}) {
    if (QLabel* label = Label(name)) label->resize(textWidth(*label), label->height());
  }
  for (const char* name : {"LabelPhaseOne", "Label4Phases", "LabelTXPhase", "Label5Phases"}) {
    if (QLabel* label = Label(name)) {
      const int width = textWidth(*label);
      label->setGeometry(kPhaseCodesRight - width, label->y(), width, label->height());
    }
  }
}

void SetCaptions(const TotalsLayoutTexts& l) {
  SetCaption("LabelFirstPhase", l.labelFirstPhase);
  SetCaption("LabelPhaseOne", l.labelPhaseOne);
  SetCaption("Label4Phases", l.label4Phases);
  // In the other layouts the TX labels are hidden, so whatever caption they last had does not
  // show.
  if (l.kind == TotalsLayoutKind::WithTX) {
    SetCaption("LabelTaxPhase", l.labelTaxPhase);
    SetCaption("LabelTXPhase", l.labelTXPhase);
  }
  SetCaption("Label5Phases", l.label5Phases);
  SetCaption("ProductivityLabel", l.productivityCaption);
  if (!l.sizeLabelBCaption.empty()) SetCaption("SizeLabelB", l.sizeLabelBCaption);
  SetCaption("DevelopmentLabel", l.developmentCaption);
  FitRowCaptions();
}

// Uses Form() without a test; LayoutTotalsPanel has checked it before any layout is chosen.
// AutoestHeight is set here ahead of that method's call to LayoutMainPanels.
void SetPanelSize(int panelHeight, int resultsTop, int resultsHeight, int resultsWidth) {
  Form()->AutoestHeight = panelHeight;
  if (QWidget* results = Widget("Panel_for_Autoest_Results")) {
    results->setGeometry(8, resultsTop, resultsWidth, resultsHeight);
  }
  if (QWidget* frame = Widget("ResultsBevel")) frame->setGeometry(0, 0, resultsWidth, resultsHeight);
  if (QWidget* horz2 = Widget("Auto_Bevel_Horz2")) horz2->resize(resultsWidth - 1, 2);
  for (const char* name : {"Auto_Bevel_Horz1", "Bevel14", "TXBevel"}) {
    if (QWidget* w = Widget(name)) w->resize(resultsWidth, 2);
  }
  for (const char* name : {"Auto_Bevel1", "Auto_Bevel2", "Auto_Bevel3", "Auto_Bevel4", "Auto_Bevel5"}) {
    if (QWidget* w = Widget(name)) w->resize(2, resultsHeight - 2);
  }
}

// Sets everything LayoutCosysmo may have changed, since the model can switch between the two at
// run time. The tops, visibility and sizes therefore have to be restated in both methods.
void LayoutCocomo(bool tx) {
  SetShown({"Auto_Bevel_Horz1", "Panel_for_Total_Size", "LabelFirstPhase", "LabelPhaseOne"}, true);
  SetShown({"SizeLabelA", "SizeLabelB", "SizeLabelC", "SizeLabelD"}, false);
  PlaceBevels({203, 295, 387, 479, 571}, false);
  for (const char* name : {"RQEffort", "RQDuration", "RQCost"}) SetTop(name, 29);
  SetShown({"LabelTaxPhase", "LabelTXPhase", "TXEffort", "TXCost", "TXDuration", "TXBevel"}, tx);
  SetShown({"Total", "Label5Phases", "TotalEffort", "TotalDuration", "TotalCost", "TotalProd"}, true);
  // The TX row's name stays at 75 even while hidden. With TX the total goes one row further down,
  // 75 + 23 = 98; without it the total takes the TX row's place at 75.
  SetTop("Total", TopOf("LabelTaxPhase") + (tx ? 23 : 0));
  // Without the TX row the results are one row of 23 lower in height, 94 instead of 117, and start
  // at 18, level with the size panel beside them.
  if (tx) SetPanelSize(131, 7, 117, 572);
  else SetPanelSize(131, 18, 94, 572);
}

// The size panel is hidden and the results widen to 694, so that they end at 8 + 694 = 702, where
// the size panel's right edge was. When the sizes differ, a fifth bevel sets off an extra column
// at the right for SizeLabelB, SizeLabelC and SizeLabelD.
void LayoutCosysmo(bool differ) {
  SetShown({"Auto_Bevel_Horz1", "Panel_for_Total_Size", "LabelFirstPhase", "LabelPhaseOne"}, false);
  if (differ) PlaceBevels({166, 280, 380, 488, 592}, true);
  else PlaceBevels({166, 298, 430, 562, 694}, false);
  SetShown({"SizeLabelA"}, true);
  SetShown({"SizeLabelB", "SizeLabelC", "SizeLabelD"}, differ);
  // The extra column borrows its rows from existing labels: SizeLabelB stands level with the
  // headings and SizeLabelD with the development row, while SizeLabelC joins the row at 28 below.
  if (differ) {
    SetTop("SizeLabelB", TopOf("ProductivityLabel"));
    SetTop("SizeLabelD", TopOf("DevelopmentLabel"));
  }
  for (const char* name : {"RQEffort", "RQDuration", "RQCost", "SizeLabelA", "SizeLabelC"}) SetTop(name, 28);
  SetShown({"LabelTaxPhase", "LabelTXPhase", "TXEffort", "TXCost", "TXDuration"}, false);
  SetShown({"Total", "Label5Phases", "TotalEffort", "TotalDuration", "TotalCost", "TotalProd"}, false);
  SetTop("Total", TopOf("LabelTaxPhase"));
  SetPanelSize(85, 7, 71, 694);
}

// Value cells are as wide as their columns allow: wider in the COSYSMO
// layouts, whose first row carries the unit names.
void SizeCells(bool cosysmo) {
  const int width = cosysmo ? kCosysmoCellWidth : kCellWidth;
  for (const char* name : {"EffortLabel", "DurationLabel", "CurrencyLabel", "ProductivityLabel", "RQEffort",
                           "RQDuration", "RQCost", "DevEffort", "DevDuration", "DevCost", "DevProd", "SizeLabelA",
                           "SizeLabelB", "SizeLabelC", "SizeLabelD"}) {
    if (QWidget* w = Widget(name)) w->resize(width, w->height());
  }
}

// Runs after the layout method and SizeCells, as it relies on bevel positions, cell widths and the
// panel's width.
void AlignColumns(bool differ) {
  AlignColumn({"EffortLabel", "RQEffort", "DevEffort", "TXEffort", "TotalEffort"}, "Auto_Bevel2");
  AlignColumn({"DurationLabel", "RQDuration", "DevDuration", "TXDuration", "TotalDuration"}, "Auto_Bevel3");
  AlignColumn({"CurrencyLabel", "RQCost", "DevCost", "TXCost", "TotalCost"}, "Auto_Bevel4");
  AlignColumn({"ProductivityLabel", "DevProd", "TotalProd", "SizeLabelA"}, "Auto_Bevel5");
  if (differ) {
    // The extra column has no bevel to its right and is measured from the panel's edge instead:
    // 694 - 120 - 7 = 567.
    const int right = WidthOf("Panel_for_Autoest_Results");
    for (const char* name : {"SizeLabelB", "SizeLabelC", "SizeLabelD"}) SetLeft(name, right - WidthOf(name) - 7);
  }
}

// ---- Switch -----------------------------------------------------------------

void ShowSwitch(bool on) {
  if (QToolButton* button = AutoCalcButton()) {
    button->setChecked(!on);
    button->setToolTip(QString::fromLatin1(on ? kOnHint : kOffHint));
  }
  if (QAction* item = AutoCalcMenuItem()) item->setChecked(on);
}

void SetTextColourOf(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  // The Disabled group keeps its own colours.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) p.setColor(group, role, colour);
  }
  w->setPalette(p);
}

// Whether the panel's texts are greyed (automatic estimation switched off).
bool panelGreyed = false;

// The panels and each of their labels: the window's colouring gives every
// label a palette of its own, which a panel's colour would not reach. The
// panels are painted on the tool tips' ground: their texts are in the tool
// tips' text colour, or grey.
void SetPanelTextColour(bool greyed) {
  panelGreyed = greyed;
  const QColor colour = greyed ? DisabledTextColor() : QApplication::palette().color(QPalette::ToolTipText);
  for (const char* name : {"Panel_for_Autoest_Results", "Panel_for_Total_Size"}) {
    QWidget* panel = Widget(name);
    if (panel == nullptr) continue;
    SetTextColourOf(panel, colour);
    for (QLabel* label : panel->findChildren<QLabel*>()) SetTextColourOf(label, colour);
  }
}

// The notebook's tab row is painted on the tool tips' ground too, its
// captions in their text colour.
void ColorTabRow() {
  QTabBar* tabs = Form() != nullptr ? Form()->TabSet() : nullptr;
  if (tabs == nullptr) return;
  QPalette p = tabs->palette();
  p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  tabs->setPalette(p);
  SetTextColourOf(tabs, QApplication::palette().color(QPalette::ToolTipText));
}

// Greys the panel and puts the names in the status bar (the report windows
// are greyed by their own hook).
void ShowSwitchedOff() {
  // The whole of each name counts as elidable, hence offset 0 and the full length. The EAF panel
  // is blanked with a space, and panels 3 and 4 are left as they are.
  ShowSwitch(false);
  SetPanelTextColour(true);
  core::EstimateRecord* e = core::curest;
  if (e == nullptr) return;
  SetStatusPanel(0, e->name.str(), 0, e->name.size());
  if (e->curcomponent != nullptr) SetStatusPanel(1, e->curcomponent->name.str(), 0, e->curcomponent->name.size());
  SetStatusPanel(2, " ");
}

// ---- Filling ----------------------------------------------------------------

void ApplyLabel(const std::string& name, const LabelText& text) {
  QLabel* label = Label(name.c_str());
  if (label == nullptr) return;
  if (text.setText) label->setText(platform::TextToQString(text.text));
  if (text.setHint) label->setToolTip(platform::TextToQString(text.hint));
}

// With equal sizes one figure is enough: the developed pair is hidden and the remaining caption
// and value move down 16 pixels, to 43 and 59, and are centred. With unequal sizes the positions
// and alignments given by BuildSizePanel are put back.
void ShowSizePanel(bool equal) {
  QLabel* caption = Label("AutoDelSizeLabel");
  QLabel* value = Label("DeliveredSize");
  if (caption == nullptr || value == nullptr) return;
  SetShown({"AutoDevSizeLabel", "DevelopedSize"}, !equal);
  caption->setText(equal ? QStringLiteral("Total Size:") : QStringLiteral("Delivered:"));
  caption->move(caption->x(), equal ? 43 : 27);
  caption->setAlignment((equal ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  value->move(value->x(), equal ? 59 : 43);
  value->setAlignment((equal ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
}

void FillPanel() {
  const TotalsTexts t = ComputeTotals();
  for (const auto& [name, text] : t.labels) ApplyLabel(name, text);
  SetStatusPanel(0, t.status0, 0, t.status0Name);
  // Without a component, panel 1 and the EAF are not touched here.
  if (t.hasComponent) {
    SetStatusPanel(1, t.status1, 0, t.status1Name);
    mainSteps().FillInEAF();
  }
  ShowSizePanel(t.sizesEqual);
  // Lifts the grey left by ShowSwitchedOff, now that the figures are up to date.
  SetPanelTextColour(false);
}

// Step 2: whether to refresh; recalculates the current estimate when needed.
bool DecideRefresh() {
  // Returns before RecalcNeeded is cleared, so a request made while estimation is off stays
  // pending until it is switched on.
  if (!core::AutomaticEstimation) return false;
  bool refresh = core::RecalcNeeded;
  core::RecalcNeeded = false;
  if (core::curest != nullptr && core::curest->needscalc) {
    bool failed = false;
    core::CalculateEstimate(failed);
    // The outcome of the calculation overrides the flag: success refreshes even if RecalcNeeded
    // was false, and failure suppresses the refresh even if it was true, leaving the previous
    // figures on display.
    refresh = !failed;
  }
  return refresh;
}

// The panel, then the report windows and the live sheets when it was
// refreshed; the Estimate Names windows in every case.
void RefreshDisplay() {
  // ShowTotals comes first because it may recalculate, and the reports and sheets should be
  // updated after that.
  if (ShowTotals()) {
    reports::gui::UpdateAllReports();
    core::hooks().UpdateLiveSheets();
  } else {
    reports::gui::RedrawNamesReports();
  }
}

// Qt stacks override cursors, so each one set must be restored exactly once. The catch does this
// for a failing refresh and passes the exception on; otherwise the hourglass would stay.
void RefreshUnderHourglass() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    RefreshDisplay();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// The switch starts as on: the button is left unchecked with the matching hint, and the menu item
// is ticked. If the form has no such menu item, one is added to the first menu and named so that
// AutoCalcMenuItem finds it; with no menus, the button alone is connected.
void InstallSwitch(TMainPelmarForm& form) {
  if (QToolButton* button = AutoCalcButton()) {
    button->setCheckable(true);
    button->setToolTip(QString::fromLatin1(kOnHint));
    QObject::connect(button, &QToolButton::clicked, &form, [] { AutoCalcButtonClick(); });
  }
  QAction* item = AutoCalcMenuItem();
  if (item == nullptr) {
    QList<QMenu*> menus = form.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    if (menus.isEmpty()) return;
    item = menus.front()->addAction(QStringLiteral("Au&tomatic Estimation"));
    item->setObjectName(QStringLiteral("MenuAutomaticEstimation"));
    item->setStatusTip(QStringLiteral("Turn Automatic Estimation On or Off"));
  }
  item->setCheckable(true);
  item->setChecked(true);
  QObject::connect(item, &QAction::triggered, &form, [] { MenuAutomaticEstimationClick(); });
}

}  // namespace

namespace {

// The panels whose texts may give way shrink, the widest first, each down to
// its least width, until the bar holds every panel or none can give more.
void GiveWayToWholeTexts(std::array<int, kStatusPanels>& widths, const std::array<int, kStatusPanels>& least,
                         int excess) {
  // For widths 400 and 300, both with a least of 60, and an excess of 150: the first drops by 100
  // to match the second, then the two take turns losing one pixel for the remaining 50, and both
  // end at 275. Panels already at their least are passed over.
  while (excess > 0) {
    int widest = -1;
    int next = 0;
    for (int i = 0; i < kStatusPanels; ++i) {
      if (widths[i] <= least[i]) continue;
      if (widest < 0 || widths[i] > widths[widest]) {
        if (widest >= 0) next = std::max(next, widths[widest]);
        widest = i;
      } else {
        next = std::max(next, widths[i]);
      }
    }
    if (widest < 0) return;
    // Cuts down to the next widest panel or to its own least, whichever is larger. When two panels
    // are equally wide that difference is 0, and the minimum of 1 keeps the loop moving.
    const int down = std::max(1, widths[widest] - std::max(next, least[widest]));
    const int cut = std::min({excess, down, widths[widest] - least[widest]});
    widths[widest] -= cut;
    excess -= cut;
  }
}

}  // namespace

void ColorTotalsLikeToolTips() {
  // The texts are coloured after the panels, with the remembered state, so a scheme change does
  // not make a switched-off panel look current.
  ColorTotalsPanels();
  SetPanelTextColour(panelGreyed);
  ColorTabRow();
}

QColor DisabledTextColor() {
  const QPalette p = QApplication::palette();
  // Grey text in the button face's colour could not be read against it, so a fixed mid-grey is
  // used in that case.
  if (p.color(QPalette::Button).rgb() == p.color(QPalette::Disabled, QPalette::Text).rgb()) {
    return QColor(0x80, 0x80, 0x80);
  }
  return p.color(QPalette::Disabled, QPalette::Text);
}

std::array<int, kStatusPanels> StatusPanelWidths(const std::array<int, kStatusPanels>& needed, int barWidth) {
  // Passing the needs as the least widths means no text may shrink, so GiveWayToWholeTexts finds
  // nothing to cut.
  return StatusPanelWidths(needed, needed, barWidth);
}

std::array<int, kStatusPanels> StatusPanelWidths(const std::array<int, kStatusPanels>& needed,
                                                 const std::array<int, kStatusPanels>& least, int barWidth) {
  std::array<int, kStatusPanels> widths{};
  // Starting from minus the bar's width, the sum ends as the overshoot. With needs of 300, 150,
  // 90, 70 and 60 on a bar of 750, the widths become 300, 200, 90, 70 and 100, which is 10 too
  // many; the last panel can spare 40 and drops to 90.
  int excess = -barWidth;
  for (int i = 0; i < kStatusPanels; ++i) {
    widths[i] = std::max(kStatusWidths[i], needed[i]);
    excess += widths[i];
  }
  for (int i = kStatusPanels - 1; i >= 0 && excess > 0; --i) {
    const int spare = std::min(excess, std::max(0, widths[i] - needed[i]));
    widths[i] -= spare;
    excess -= spare;
  }
  GiveWayToWholeTexts(widths, least, excess);
  int left = 0;
  for (int i = 0; i + 1 < kStatusPanels; ++i) left += widths[i];
  // The last panel takes whatever remains, so it grows on a wide bar. When nothing else can give
  // way it shrinks below its need, down to 0.
  widths[kStatusPanels - 1] = std::max(0, barWidth - left);
  return widths;
}

void SetStatusPanel(int panel, const std::string& text, std::size_t nameAt, std::size_t nameLength) {
  if (panel < 0 || panel >= kStatusPanels) return;
  if (QLabel* label = StatusPanel(panel)) {
    // The start is clamped first because the length limit is computed from it; the subtraction
    // then cannot wrap around. The cuts are made in bytes, before conversion to QString.
    nameAt = std::min(nameAt, text.size());
    nameLength = std::min(nameLength, text.size() - nameAt);
    label->setProperty("textBefore", platform::TextToQString(text.substr(0, nameAt)));
    label->setProperty("textName", platform::TextToQString(text.substr(nameAt, nameLength)));
    label->setProperty("textAfter", platform::TextToQString(text.substr(nameAt + nameLength)));
    // Nothing is shown directly: the parts are stored as properties and the whole row is placed
    // anew, since one panel's longer text moves or narrows the others.
    PlaceStatusPanels(label->parentWidget());
  }
}

// Returns the text as displayed, so a name that did not fit comes back with its ellipsis.
QString StatusPanelText(int panel) {
  QLabel* label = StatusPanel(panel);
  return label ? label->text() : QString();
}

// The order matters: the layout method places bevels and rows, SizeCells sets widths, and only
// then can AlignColumns compute left edges. Nothing is changed during a file read or import, or
// without a form, an estimate and its model.
void LayoutTotalsPanel() {
  if (Replaying() || Form() == nullptr || core::curest == nullptr || core::curest->model == nullptr) return;
  const TotalsLayoutTexts l = ComputeTotalsLayout();
  SetCaptions(l);
  ColorTabRow();
  const bool differ = l.kind == TotalsLayoutKind::SizesDiffer;
  if (l.kind == TotalsLayoutKind::WithTX || l.kind == TotalsLayoutKind::WithRQ) {
    LayoutCocomo(l.kind == TotalsLayoutKind::WithTX);
  } else {
    LayoutCosysmo(differ);
  }
  SizeCells(l.kind == TotalsLayoutKind::SizesEqual || differ);
  AlignColumns(differ);
  Form()->LayoutMainPanels();
  // The layout method moved only the "Total" name; its phase codes and figures are brought level
  // with it here.
  for (const char* name : {"Label5Phases", "TotalEffort", "TotalDuration", "TotalCost", "TotalProd"}) {
    SetTop(name, TopOf("Total"));
  }
}

// While estimation is off, the AutoCalcOff hook runs on each call, greying the panel and the
// reports again, and the result is false because DecideRefresh declines.
bool ShowTotals() {
  LayoutTotalsPanel();
  const bool refresh = DecideRefresh();
  if (!core::AutomaticEstimation) {
    core::hooks().AutoCalcOff();
  } else {
    ShowSwitch(true);
  }
  if (refresh && core::curest != nullptr && core::curest->model != nullptr) FillPanel();
  return refresh;
}

void AutoEstimate() {
  // Returning here leaves RecalcNeeded and needscalc as they are, so a later refresh still acts on
  // them.
  if (Replaying()) return;
  RefreshUnderHourglass();
}

// During a file read LayoutTotalsPanel still returns early inside ShowTotals, so the figures may
// be refreshed while rows and columns stay as they were.
void ForceAutoEstimate() {
  Log("ForceAutoEstimate() called");
  RefreshUnderHourglass();
}

void AutoCalcButtonClick() {
  if (Form() != nullptr) Form()->EWExitControl();
  QToolButton* button = AutoCalcButton();
  // Qt has already toggled the button when clicked arrives, and pressed in means off, so the new
  // state is the negation. Without a button the flag itself is flipped.
  core::AutomaticEstimation = button != nullptr ? !button->isChecked() : !core::AutomaticEstimation;
  if (QAction* item = AutoCalcMenuItem()) item->setChecked(core::AutomaticEstimation);
  // Both marks are set whichever way the switch went. On turning it on, they force a calculation
  // and a refill; on turning it off, they stay pending until it is on again.
  core::RecalcNeeded = true;
  if (core::curest != nullptr) core::curest->needscalc = 1;
  AutoEstimate();
}

void MenuAutomaticEstimationClick() {
  QAction* item = AutoCalcMenuItem();
  // The tick has already changed when triggered arrives and, unlike the button, it means on, so it
  // is taken as it is.
  core::AutomaticEstimation = item != nullptr ? item->isChecked() : !core::AutomaticEstimation;
  if (QToolButton* button = AutoCalcButton()) button->setChecked(!core::AutomaticEstimation);
  core::RecalcNeeded = true;
  if (core::curest != nullptr) core::curest->needscalc = 1;
  AutoEstimate();
}

void InstallAutomaticEstimation(TMainPelmarForm& form) {
  // The test keeps a second call from building the panels twice. It looks through MainPelmarForm
  // rather than the argument, so that pointer must already refer to this form.
  if (Widget("Panel_for_Autoest_Results") == nullptr) {
    BuildTotalsPanel(form.Bar(MainBar::Autoest));
    BuildStatusPanels(form.Bar(MainBar::StatusBar));
  }
  InstallSwitch(form);
  mainSteps().LayoutTotalsPanel = [] { LayoutTotalsPanel(); };
  InstallRefreshHooks();
}

// Plain assignment replaces whatever the hooks held before, so calling this again puts these
// handlers back in force.
void InstallRefreshHooks() {
  core::Hooks& h = core::hooks();
  // Only the switch is updated here; the panel's grey goes when FillPanel next runs.
  h.AutoCalcOn = [] { ShowSwitch(true); };
  h.AutoCalcOff = [] {
    ShowSwitchedOff();
    reports::gui::GreyOutCurrentEstimateReports();
    reports::gui::RedrawNamesReports();
  };
  // The refresh after a command: the command queue calls it when a refresh
  // is due, after its own calculation.
  h.AutoEstimate = [] {
    // The queue's own calculation may have left needscalc clear, in which case DecideRefresh would
    // see no reason to refresh; the flag supplies one. Unlike AutoEstimate, this path has no
    // hourglass and no test for a file being read.
    core::RecalcNeeded = true;
    RefreshDisplay();
  };
  h.ForceAutoEstimate = [] { ForceAutoEstimate(); };
}

}  // namespace ui
