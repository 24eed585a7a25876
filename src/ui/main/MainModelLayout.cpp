// The model display and the layout that follows the model kind: the labels
// of the Model page, the development-mode or scale-factor panel, the
// cost-driver group titles, the increment controls, the size summary, the
// REVL page and the Rates page's instruction.
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <algorithm>

#include "commands/KeywordTable.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "reports/PageText.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/main/MainSteps.h"
#include "ui/controls/MyComboBox.h"

namespace ui {

using namespace pages;

namespace {

// LayoutModelPage and LayoutREVLPage centre their panels for COSYSMO within this area. A panel 460
// wide and 217 high lands at (706 - 460) / 2 = 123 and (270 - 217) / 2 = 26, which is also where
// BuildModelSummary first puts it.
constexpr int kNotebookWidth = 706;
constexpr int kNotebookHeight = 270;
constexpr int kCOSYSMO = 3;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// Null both without a current estimate and with an estimate that has no model, so callers test the
// result before reading from it.
const models::ModelRecord* CurrentModel() { return core::curest != nullptr ? core::curest->model : nullptr; }

// Without a model the kind counts as COSYSMO. The layout functions therefore still have a definite
// arrangement to show: the centred Model panel, no increment controls and the narrower set of REVL
// rows.
int Kind() {
  const models::ModelRecord* m = CurrentModel();
  return m != nullptr ? m->ModelKind : kCOSYSMO;
}

// A fixed-width text without its trailing blanks and control characters.
template <std::size_t N>
std::string Shown(const std::array<char, N>& field) {
  // The trimming that follows compares as unsigned char, because a plain char may be signed and
  // bytes above 127, as in accented letters, would then count as below a blank and be cut off. A
  // field of nothing but blanks gives an empty string.
  std::string text = core::FieldText(field);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

QFrame* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  QFrame* panel = Make<QFrame>(parent, name, left, top, width, height);
  panel->setFrameShape(QFrame::StyledPanel);
  return panel;
}

// The caption label gets no object name, since nothing looks it up later. The value label starts
// empty and is found by its name when the model's data is filled in, so that name has to differ
// from every other one on the pages.
void MakeCaptionedValue(QWidget* panel, const char* caption, const char* name, int top, int left = 100,
                        int width = 270) {
  MakeLabel(panel, "", QString::fromLatin1(caption), 12, top);
  QLabel* value = MakeLabel(panel, name, QString(), left, top, width, 16);
  SetTextColour(value, QColor(0, 0, 128));
}

// "Select Model..." opens the model selection dialog.
void MakeModelButton(QWidget* panel, const char* name, int left, int top) {
  auto* button = Make<QPushButton>(panel, name, left, top, 120, 25);
  button->setText(QStringLiteral("Select &Model..."));
  // The button is also the connection's context object, so the handler goes when the button does.
  // The form is looked up at the click, not when the button is made.
  QObject::connect(button, &QPushButton::clicked, button, [] { SelectModel(Form()); });
}

// Two alternative sets are built: the left-hand panels for models with scale factors or
// development modes, and one larger panel for COSYSMO. Labels that appear in both carry the suffix
// 2 in the second, so that a search by name can tell them apart; FillInModelLabels writes to both.
void BuildModelSummary() {
  QWidget* page = Page(kModel);
  QFrame* tab = MakePanel(page, "Panel_for_Model_Tab", 21, 8, 390, 145);
  MakeCaptionedValue(tab, "Model:", "CurrentModelName", 12);
  MakeCaptionedValue(tab, "Model ID:", "CurrentDBID", 34);
  MakeCaptionedValue(tab, "Model Type:", "CurrentEModel", 56);
  MakeCaptionedValue(tab, "Phases:", "CurrentPhases", 78);
  MakeModelButton(tab, "ModelButton", 12, 108);
  auto* equations = Make<QPushButton>(tab, "EquationButton", 140, 108, 120, 25);
  equations->setText(QStringLiteral("Show Equations"));
  SetHint(equations, "Display the Equations Report");
  QObject::connect(equations, &QPushButton::clicked, equations, [] { SendAfterCommit(Form(), "EQUATION"); });
  QFrame* apm = MakePanel(page, "Panel_for_APM_on_Model_tab", 21, 168, 390, 91);
  MakeCaptionedValue(apm, "APM:", "APMLabel", 12, 100, 40);
  MakeCaptionedValue(apm, "MNAPM:", "MNAPMLabel", 36, 100, 40);
  QFrame* tab2 = MakePanel(page, "Panel_for_Model_Tab2", 123, 26, 460, 217);
  MakeCaptionedValue(tab2, "Model:", "CurrentModelName2", 12, 120, 320);
  MakeCaptionedValue(tab2, "Model ID:", "CurrentDBID2", 34, 120, 320);
  MakeCaptionedValue(tab2, "Model Type:", "CurrentEModel2", 56, 120, 320);
  MakeCaptionedValue(tab2, "Phases:", "CurrentPhases2", 78, 120, 320);
  MakeCaptionedValue(tab2, "File:", "DBFilename", 100, 120, 320);
  MakeCaptionedValue(tab2, "Description:", "DBDescription", 122, 120, 315);
  // The row was made 16 pixels high, enough for a single line. The description wraps, so it gets
  // 32; from 122 it then ends at 154, clear of the button at 176.
  QLabel* description = Find<QLabel>("DBDescription");
  description->resize(315, 32);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  MakeModelButton(tab2, "Button2", 12, 176);
  // This panel overlaps the other two, so it stays hidden until LayoutModelPage has chosen by the
  // model kind.
  tab2->hide();
}

// One row of the scale-factor panel: the object name of an existing combo box, then the name and
// caption of the label made for it, and the box's hint.
struct BoxLabel {
  const char* box;
  const char* label;
  const char* caption;
  const char* hint;
};

// The order here is the order on the panel. Row i has its label at 8 + 48 * i and its box 16
// below, so the fifth box starts at 216 and ends at 239, inside the panel's height of 251.
constexpr std::array<BoxLabel, 5> kScaleLabels{{
    {"PRECComboBox", "PRECLabel", "Precedentedness:", "Is this a new type of challenge?"},
    {"FLEXComboBox", "FLEXLabel", "Development Flexibility:", "Can you relax some of the Requirements?"},
    {"RESLComboBox", "RESLLabel", "Architecture / Risk Resolution:", "Architecture settled, and Risks Eliminated?"},
    {"TEAMComboBox", "TEAMLabel", "Team Cohesion:", "May include Users, Customers, Developers, Maintainers, etc."},
    {"PMATComboBox", "PMATLabel", "Process Maturity:", "Software Engineering Institute Capability Maturity Model"},
}};

// The boxes move from the page onto their panel; the page's plain captions
// of them make way for the panels' labels.
void BuildModelPanels() {
  QWidget* page = Page(kModel);
  // Only unnamed labels directly on the page are deleted. The search must not go deeper:
  // BuildModelSummary has already run, and its panels hold unnamed caption labels that would be
  // lost too. Deleting inside the loop is fine because findChildren returns a separate list.
  for (QLabel* old : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old->objectName().isEmpty()) delete old;
  }
  QFrame* scale = MakePanel(page, "Panel_for_Scale_Factors", 431, 8, 255, 251);
  for (int i = 0; i < 5; ++i) {
    const BoxLabel& d = kScaleLabels[i];
    MakeLabel(scale, d.label, QString::fromLatin1(d.caption), 10, 8 + 48 * i);
    if (TMyComboBox* box = Form().ComboBox(d.box)) {
      // Qt hides a widget when its parent changes, hence the show() after the move. The geometry
      // is set anew because it now counts from the panel's corner, not the page's.
      box->setParent(scale);
      box->setGeometry(10, 24 + 48 * i, 235, 23);
      box->show();
      SetHint(box, d.hint);
    }
  }
  QFrame* mode = MakePanel(page, "Panel_for_Dev_Mode", 431, 8, 255, 251);
  MakeLabel(mode, "ModeLabel", QStringLiteral("Development Mode:"), 10, 8);
  MakeLabel(mode, "CalcModeLabel", QStringLiteral("Calculation Model:"), 10, 56);
  for (const char* name : {"ModeComboBox", "CalcModeComboBox"}) {
    if (TMyComboBox* box = Form().ComboBox(name)) {
      box->setParent(mode);
      // The first letter tells the two boxes apart: 'M' for ModeComboBox goes to 24, under the
      // label at 8, and the other goes to 72, under the label at 56.
      box->setGeometry(10, name[0] == 'M' ? 24 : 72, 235, 23);
      box->show();
    }
  }
  // Both panels occupy the same rectangle, so only one may show at a time; LayoutModelPage makes
  // the choice once the model kind is known.
  scale->hide();
}

struct RevlLabel {
  const char* name;
  const char* caption;
  int left, top, width;
};

// Each value shows "--" until a size is written to it by name. The values are right-aligned so
// that their digits line up.
void BuildRevlPanelA(QWidget* page) {
  QFrame* a = MakePanel(page, "Panel_A_for_REVL_tab", 28, 8, 315, 254);
  MakeLabel(a, "Panel_for_REVL_Size_Title", QStringLiteral("Size Method"), 35, 0, 88, 22);
  const std::array<RevlLabel, 4> rows{{{"CWEDSI", "SLOC:", 0, 40, 0},
                                       {"AdaptationEDSI_B", "Reuse:", 0, 80, 0},
                                       {"FPEDSI_B", "Function Points:", 0, 120, 0},
                                       {"SUBCEDSI", "Subcomponents:", 0, 160, 0}}};
  for (const RevlLabel& r : rows) {
    MakeLabel(a, "", QString::fromLatin1(r.caption), 20, r.top);
    QLabel* value = MakeLabel(a, r.name, QStringLiteral("--"), 160, r.top, 120, 16);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

void BuildRevlPanelB(QWidget* page) {
  QFrame* b = MakePanel(page, "Panel_B_for_REVL_tab", 368, 8, 315, 254);
  // The title belongs to the page, not to panel b, so that it can lie across the panel's top edge.
  // Its position therefore has to be worked out from the panel's whenever the panel moves: here
  // 368 + 7 = 375.
  MakeLabel(page, "Panel_for_REVL_Title", QStringLiteral("Requirements Volatility"), 375, 0, 209, 22);
  QLabel* a = MakeLabel(b, "REVLLabelA", QString(), 15, 18, 278, 32);
  a->setWordWrap(true);
  Make<QFrame>(b, "REVLBevelA", 75, 60, 165, 2)->setFrameShape(QFrame::HLine);
  const std::array<RevlLabel, 7> rows{{{"REVLLabelB", "", 15, 70, 0},
                                       {"REVLLabelC", "REVL:", 15, 93, 0},
                                       {"REVLLabelD", "%", 300, 94, 0},
                                       {"REVLLabelE", "Increment Breakage SLOC:", 15, 117, 0},
                                       {"REVLLabelF", "", 15, 140, 0},
                                       {"REVLLabelG", "", 15, 164, 0},
                                       {"REVLLabelH", "", 15, 200, 0}}};
  for (const RevlLabel& r : rows) MakeLabel(b, r.name, QString::fromLatin1(r.caption), r.left, r.top);
  Find<QLabel>("REVLLabelE")->setText(QStringLiteral("Developed Size:"));
  Find<QLabel>("REVLLabelF")->setText(QStringLiteral("Increment Breakage:"));
  // Changing a label's text does not resize it outside a layout, so both labels are fitted to
  // their new captions; otherwise the text could be cut off.
  for (const char* name : {"REVLLabelE", "REVLLabelF"}) Find<QLabel>(name)->adjustSize();
  Find<QLabel>("REVLLabelH")->setWordWrap(true);
  // All four values start at the same spot. SizeAfter and IBSLOC are moved to their rows just
  // below, and LayoutREVLPage puts DevelopedSLOCLabel_B on its own row.
  for (const char* name : {"SizeBefore", "SizeAfter", "IBSLOC", "DevelopedSLOCLabel_B"}) {
    QLabel* value = MakeLabel(b, name, QString(), 230, 70, 64, 16);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  MoveTo("SizeAfter", 230, 117);
  MoveTo("IBSLOC", 230, 140);
  // The existing edit field is moved onto the panel, as the combo boxes are on the Model page, and
  // needs show() for the same reason.
  if (TMyEdit* brak = Form().Field("BRAK")) {
    brak->setParent(b);
    brak->setGeometry(267, 89, 32, 22);
    brak->show();
  }
  Make<QFrame>(b, "REVLBevelB", 75, 190, 165, 2)->setFrameShape(QFrame::HLine);
}

// Fits the text to the label's present width, measured in pixels in the label's own font. The
// label is not resized, since its width is the limit. A null label is ignored, so the caller can
// pass on the result of a failed search.
void Fit(QLabel* label, const std::string& text) {
  if (label == nullptr) return;
  const QFontMetrics metrics(label->font());
  const reports::TextWidthFunction width = [&metrics](std::string_view t) {
    return metrics.horizontalAdvance(Q(std::string(t)));
  };
  label->setText(Q(reports::FitTextToWidth(width, label->width(), text)));
}

// The estimate tool bar's model label.
QLabel* ToolBarModelLabel() {
  // Either name may be the one in use; when neither exists the result is null, which Fit accepts.
  if (auto* label = Find<QLabel>("ModelLabel")) return label;
  return Find<QLabel>("ModelNameLabel");
}

// Both sets of labels are filled whatever the model kind, so switching between the panels is only
// a matter of showing and hiding them.
void FillInModelLabels(const models::ModelRecord& m) {
  const std::string name = core::ModelNameForWindow(&m);
  Fit(ToolBarModelLabel(), name);
  SetCaption("CurrentModelName", name);
  SetCaption("CurrentModelName2", name);
  std::string id = core::FieldText(m.Year);
  // Null characters inside the field become blanks, which keeps the characters after them in the
  // text and in their columns.
  std::replace(id.begin(), id.end(), '\0', ' ');
  SetCaption("CurrentDBID", id);
  SetCaption("CurrentDBID2", id);
  const std::string type = core::ModelTypeShortName(m.ModelKind);
  for (const char* label : {"CurrentEModel", "CurrentEModel2"}) {
    SetCaption(label, type);
    SetHint(Find<QLabel>(label), "COSYSMO, COCOMO II, COCOMO 81, or Ada Process");
  }
  SetCaption("CurrentPhases", Shown(m.ProcessModel));
  SetCaption("CurrentPhases2", Shown(m.ProcessModel));
  const std::string file = Shown(m.FileName);
  // A stored name that begins with a colon is shown as "Built in"; other names appear as they are,
  // and an empty one leaves the label empty.
  SetCaption("DBFilename", !file.empty() && file[0] == ':' ? "Built in" : file);
  SetCaption("DBDescription", Shown(m.Description));
}

// Moves a control found by name and skips a name that is not there. The default width of -1 keeps
// the present width; the height is kept in both cases.
void Place(const char* name, int left, int top, int width = -1) {
  if (auto* control = Find<QWidget>(name)) {
    control->move(left, top);
    if (width >= 0) control->resize(width, control->height());
  }
}

}  // namespace

namespace pages {

// Must have run before LayoutModelPage, which uses the panels it finds without testing for null.
void BuildModelPageControls() {
  BuildModelSummary();
  BuildModelPanels();
}

void BuildRevlPageControls() {
  QWidget* page = Page(kRevl);
  BuildRevlPanelA(page);
  BuildRevlPanelB(page);
  // This label is on the Rates page, although it is made along with the REVL controls. It stays
  // empty until FillInRatesText writes the instruction.
  MakeLabel(Page(kRates), "RatesLabel2", QString(), 330, 60, 360, 48)->setWordWrap(true);
}

}  // namespace pages

// Refreshes the model's labels and, when adapt is true, also rearranges everything that depends on
// the model kind. Without a model the labels keep their earlier texts, but the rearrangement still
// runs, with the kind taken as COSYSMO.
void FillInDatabase(bool adapt) {
  // Nothing is updated during a replay, so the display shows the model only after a further call
  // once the replay has ended.
  if (Replaying()) return;
  Log("Starting FillInDatabase()");
  if (const models::ModelRecord* m = CurrentModel()) FillInModelLabels(*m);
  if (adapt) {
    Log("FillInDatabase() changing GUI");
    // The tool bar and menu steps are callbacks that InstallMainHandlers sets at start-up. Calling
    // them through MainSteps spares this code from holding the form.
    MainSteps& steps = mainSteps();
    ColorTotalsPanels();
    steps.LayoutReportToolBar();
    steps.AdaptMenus();
    steps.LayoutSizingGrid();
    LayoutModelPage();
    FillInDriverGroupTitles();
    ShowIncrementControls();
    LayoutSizeSummary();
    LayoutREVLPage();
    FillInRatesText();
    steps.AdaptPageCaptions();
    steps.AdaptTabSet();
    commands::AdjustTeamKeyword();
  }
  Log("Ending FillInDatabase()");
}

void ColorTotalsPanels() {
  for (const char* name : {"Panel_for_Autoest_Results", "Panel_for_Total_Size", "ResultsPanel", "TotalSizePanel"}) {
    if (auto* panel = Find<QWidget>(name)) {
      // Qt does not paint a child widget's own background colour unless auto-fill is on, so the
      // palette change alone might not show. The colour is the application's tool-tip background,
      // so it follows the desktop's theme.
      panel->setAutoFillBackground(true);
      QPalette p = panel->palette();
      p.setColor(QPalette::Window, QPalette().color(QPalette::ToolTipBase));
      panel->setPalette(p);
    }
  }
}

// Kind 2 shows the scale factors, kind 3 (COSYSMO) only the large centred panel, and other kinds
// the development mode. The summary and APM panels appear for every kind but COSYSMO.
void LayoutModelPage() {
  SetHint(Find<QWidget>("ModelButton"), "Display a list of all of the available models");
  const int kind = Kind();
  QWidget* scale = Find<QWidget>("Panel_for_Scale_Factors");
  QWidget* mode = Find<QWidget>("Panel_for_Dev_Mode");
  scale->move(431, 8);
  mode->move(431, 8);
  scale->setVisible(kind == 2);
  mode->setVisible(kind != 2 && kind != kCOSYSMO);
  QWidget* tab2 = Find<QWidget>("Panel_for_Model_Tab2");
  if (kind == kCOSYSMO) {
    tab2->move((kNotebookWidth - tab2->width()) / 2, (kNotebookHeight - tab2->height()) / 2);
  }
  tab2->setVisible(kind == kCOSYSMO);
  SetShown("Panel_for_Model_Tab", kind != kCOSYSMO);
  SetShown("Panel_for_APM_on_Model_tab", kind != kCOSYSMO);
  // The button needs both a model of kind 1 and an installed worksheet window. Calling an empty
  // OpenWorksheet does nothing, so without this test the button would look usable and have no
  // effect.
  SetEnabledByName("APMButton", kind == 1 && static_cast<bool>(menuSeams().OpenWorksheet));
}

void FillInDriverGroupTitles() {
  const models::ModelRecord* m = CurrentModel();
  if (m == nullptr) return;
  const std::array<const char*, 6> titles{"CDTitle11", "CDTitle12", "CDTitle13",
                                          "CDTitle21", "CDTitle22", "CDTitle23"};
  for (int i = 0; i < 6; ++i) {
    if (auto* title = Find<QLabel>(titles[i])) {
      // The group names are read from index 1 upwards in both dimensions, matching the two digits
      // of the title. For i = 4 that is [1 + 1][1 + 1], or [2][2], which goes to CDTitle22.
      title->setText(Q(Shown(m->DriverGroupNames[1 + i / 3][1 + i % 3])));
      title->adjustSize();
    }
  }
}

// These controls are hidden without a model too, since Kind() then answers COSYSMO.
void ShowIncrementControls() {
  const bool shown = Kind() != kCOSYSMO;
  for (const char* name : {"IncrementLabelA", "CIncrement", "IncrementButton"}) SetShown(name, shown);
}

void LayoutSizeSummary() {
  const bool cosysmo = Kind() == kCOSYSMO;
  SetShown("Panel_for_Size_Summary", !cosysmo);
  SetShown("Panel_for_Size_Label", !cosysmo);
  SetShown("Bevel22", cosysmo);
  SetShown("CDTitle22", cosysmo);
  // The title is placed 8 pixels above the line so that it sits across it. Nothing has to be moved
  // back for other kinds, because both controls are hidden then.
  if (cosysmo) {
    Place("Bevel22", Find<QWidget>("Bevel22")->x(), 162);
    Place("CDTitle22", Find<QWidget>("CDTitle22")->x(), 154);
  }
}

namespace {

// Here w is the width of panel B, 415 for COSYSMO and 315 otherwise. The captions differ because
// COSYSMO's size is not a count of code lines.
void LayoutRevlTexts(bool cosysmo, int w) {
  SetCaption("REVLLabelA", cosysmo ? "REVL describes the amount ot work that is discarded because of changes in "
                                     "Requirements."
                                   : "REVL describes the percentage of code that is discarded because of changes in "
                                     "Requirements.");
  SetCaption("REVLLabelB", cosysmo ? "Delivered Size (Size before REVL):" : "Size before REVL (Delivered SLOC):");
  SetCaption("REVLLabelG", cosysmo ? "Developed Size (Size after REVL):" : "Developed SLOC:");
  SetCaption("REVLLabelH",
             "Note that if a component's size is derived from Subcomponents, REVL has already been applied (i.e. "
             "REVL is applied to leaf nodes).");
  for (const char* name : {"REVLLabelB", "REVLLabelG"}) Find<QLabel>(name)->adjustSize();
  SetHint(Find<QWidget>("DevelopedSLOCLabel_B"),
          cosysmo ? "Size used in Estimating Equations|This is the size of the component that will be used in the "
                    "estimating equations (i.e. REVL has been applied)."
                  : "Size used in Estimating Equations|This is the size of the component that will be used in the "
                    "estimating equations (i.e. REVL has been applied, and increment breakage SLOC included).");
  SetHint(Form().Field("BRAK"), cosysmo ? "What percentage of the work is discarded due to Requirements Volatility?"
                                        : "What percentage of the software is thrown away due to Requirements "
                                          "Volatility?");
  // Taking 30 off the width leaves a margin of 15 on each side, as the label starts at 15: 285
  // pixels for the narrow panel and 385 for the wide one.
  Place("REVLLabelA", Find<QWidget>("REVLLabelA")->x(), 18, w - 30);
}

}  // namespace

// Controls at the right are placed by their distance from the panel's right edge, so one set of
// rules serves both widths. Every position is set again on each call, so the layout can switch
// between kinds in either direction.
void LayoutREVLPage() {
  const bool cosysmo = Kind() == kCOSYSMO;
  SetShown("Panel_A_for_REVL_tab", !cosysmo);
  SetShown("Panel_for_REVL_Size_Title", !cosysmo);
  QWidget* b = Find<QWidget>("Panel_B_for_REVL_tab");
  const int w = cosysmo ? 415 : 315;
  // For COSYSMO panel A is hidden and this panel is centred instead, at (706 - 415) / 2 = 145.
  b->setGeometry(cosysmo ? (kNotebookWidth - 415) / 2 : 368, cosysmo ? 32 : 8, w, cosysmo ? 207 : 254);
  Place("Panel_for_REVL_Title", b->x() + 7, cosysmo ? 24 : 0, 209);
  // The title and the panel are siblings that overlap, so the title is raised to keep the panel
  // from covering it.
  Find<QWidget>("Panel_for_REVL_Title")->raise();
  // The texts must be in place before the height of REVLLabelH is worked out at the end, since
  // that height depends on its text.
  LayoutRevlTexts(cosysmo, w);
  Place("REVLBevelA", 75, 60, w - 150);
  Place("SizeBefore", cosysmo ? w - 100 : w - 85, 70, 64);
  Place("InheritBRAK", cosysmo ? w - 205 : w - 190, 92);
  Place("BRAK", cosysmo ? w - 63 : w - 48, 89);
  // The percent sign goes one pixel past the 32-pixel-wide BRAK field: with w = 315 the field runs
  // from 267 to 299 and the sign starts at 300.
  Place("REVLLabelD", cosysmo ? w - 30 : w - 15, 94);
  for (const char* name : {"REVLLabelE", "SizeAfter", "REVLLabelF", "IBSLOC"}) SetShown(name, !cosysmo);
  // COSYSMO has no developed size or increment breakage rows, so the final size moves up from 164
  // to 117 to close the gap, and the line and the note below it follow.
  Place("REVLLabelG", Find<QWidget>("REVLLabelG")->x(), cosysmo ? 117 : 164);
  Place("DevelopedSLOCLabel_B", cosysmo ? w - 100 : w - 85, cosysmo ? 117 : 164, 64);
  Place("REVLBevelB", 75, cosysmo ? 143 : 190, w - 150);
  Place("REVLLabelH", Find<QWidget>("REVLLabelH")->x(), cosysmo ? 153 : 200, w - 30);
  QLabel* h = Find<QLabel>("REVLLabelH");
  // The note wraps, so its height is taken from the number of lines it needs at this width; the
  // narrower panel needs a taller label.
  h->resize(w - 30, h->heightForWidth(w - 30));
}

void FillInRatesText() {
  // The product name and cost unit are put in each time the text is filled, so the sentence
  // follows what those two functions return at that moment.
  SetCaption("RatesLabel2", "2) Edit the Labor Distribution Worksheet for each component. " + core::ProductName() +
                                " will calculate the cost per " + core::CostUnitName() +
                                " for each phase (displayed on the Costs tab).");
}

}  // namespace ui
