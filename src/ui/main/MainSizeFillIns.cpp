// The size panel of the "Drivers && Size" page and the REVL, Reuse, Sizing and
// Maint. pages: each input's fill-in, the sizes of the whole tree, the size
// method and the increment display; and the Function Points page with the
// worksheets that follow it while they are open.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MySpinButton.h"
#include "ui/worksheets/Worksheets.h"

namespace ui {

using namespace pages;

namespace {

// The width the Sizing page gives the size beside its caption.
constexpr int kProxySizeWidth = 150;

// Null without a current estimate. The static fill-ins below use the result unchecked, so they may
// run only after Ready() has held, either through Ok() or inside a function that tests it.
core::ComponentRecord* Current() { return core::curest ? core::curest->curcomponent : nullptr; }
bool Ready() { return !Replaying() && Current() != nullptr && core::curest->model != nullptr; }

// The caption starts 150 to the left of the value. The value label starts empty, and its name is
// what the fill-ins later use to find it, so a renamed label would no longer be filled.
void MakeValue(QWidget* page, const char* name, const char* caption, int left, int top, int width = 80) {
  if (caption[0] != '\0') MakeLabel(page, "", QString::fromLatin1(caption), left - 150, top);
  QLabel* value = MakeLabel(page, name, QString(), left, top, width, 16);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Each reuse factor's value sits above the button that changes it.
void BuildReusePage() {
  QWidget* page = Page(kReuse);
  MakeValue(page, "AALabel", "Assessment (AA):", 620, 20, 40);
  MakeValue(page, "SULabel", "Understanding (SU):", 620, 80, 40);
  MakeValue(page, "UNFMLabel", "Unfamiliarity (UNFM):", 620, 140, 40);
  MakeValue(page, "AdaptationEDSI", "Equivalent Size:", 620, 215, 80);
}

// The maintenance factors' values sit beside the buttons that change them.
void BuildMaintenancePage() {
  QWidget* page = Page(kMaint);
  MakeValue(page, "SUMNLabel", "Understanding (SU):", 330, 164, 40);
  MakeValue(page, "MNUNFMLabel", "Unfamiliarity (UNFM):", 330, 199, 40);
  MakeValue(page, "MaintainedDSI", "Maintained Size:", 600, 24, 90);
}

void BuildFunctionPointPage() {
  QWidget* page = Page(kFunctionPoints);
  MakeValue(page, "UnadjustedFP", "Unadjusted FPs:", 620, 44, 70);
  MakeValue(page, "TotalFP", "Adjusted FPs:", 620, 74, 70);
  MakeValue(page, "DSIperFP", "Lines per FP:", 620, 104, 70);
  MakeValue(page, "FPEDSI", "Size before REVL:", 620, 134, 70);
}

void Sync(const char* box, uint8_t flag) { SetMark(Find<QCheckBox>(box), flag != 0); }

// The open worksheet of a reuse factor shows its kind and, for a user value,
// the label's text.
void FillReuseWorksheet(int which, uint8_t kind, const QString& text) {
  // which selects both the worksheet and its row of kind buttons, so the two tables must agree. A
  // sheet that was never created or is not visible is left alone.
  QWidget* sheet = Worksheets().ReuseForms[which];
  if (sheet == nullptr || !sheet->isVisible()) return;
  // Only the low seven bits give the kind, so 0x83 counts as 3. The comparison and the table index
  // below depend on the bit being gone.
  kind &= 0x7F;
  if (auto* field = sheet->findChild<QLineEdit*>()) {
    field->setText(text);
    field->setEnabled(kind == core::skUserValue);
  }
  // The bound protects the table lookup, which goes up to kind 8; a kind without a button has a
  // null entry and leaves the marks as they are.
  if (kind > 8 || kReuseKindButtons[which][kind] == nullptr) return;
  SetMark(sheet->findChild<QAbstractButton*>(QString::fromLatin1(kReuseKindButtons[which][kind])), true);
}

// The label and the open worksheet get the same text, so the two cannot show different values for
// one factor.
void FillReuseLabel(int which, const char* label, uint8_t kind, const std::string& text) {
  SetCaption(label, text);
  FillReuseWorksheet(which, kind, Q(text));
}

// The number comes from core::ComponentPact, while the box shows the component's own inherit flag.
// The other fill-ins with an Inherit box divide the work the same way.
void FillInPACT() {
  ShowFieldText("PACT", core::FormatInt(core::ComponentPact(Current()), 3));
  Sync("InheritPACT", Current()->pactinherit);
}

void FillInAMCF() {
  ShowFieldText("AMCF", core::FormatInt(core::ComponentAmcf(Current()), 3));
  Sync("InheritAMCF", Current()->amcfinherit);
}

void FillInREVL() {
  ShowFieldText("BRAK", core::FormatInt(core::ComponentBrak(Current()), 3));
  Sync("InheritBRAK", Current()->brakinherit);
}

void FillInCPI() {
  ShowFieldText("CPI", core::FormatInt(core::ComponentCpi(Current()), 2));
  Sync("InheritCPI", Current()->cpiinherit);
}

// k indexes the field names, the box names and adaptinherit alike, so their order must match. Any
// k outside 0 to 2 is ignored.
void FillInAdaptation(int k) {
  if (k < 0 || k > 2) return;
  static constexpr std::array<const char*, 3> fields{"CWCM", "CWDM", "CWIM"};
  static constexpr std::array<const char*, 3> boxes{"InheritCM", "InheritDM", "InheritIM"};
  ShowFieldText(fields[k], core::FormatInt(core::ComponentAdaptPercent(Current(), k), 3));
  Sync(boxes[k], Current()->adaptinherit[k]);
}

void FillInADSI() { ShowFieldText("ADSI", core::FormatSize(8, 1, Current()->adsi)); }
void FillInNDSI() { ShowFieldText("NDSI", core::FormatSize(8, 1, Current()->ndsi)); }

// The first argument of FillReuseLabel is the factor's number in the worksheet tables: 0 here,
// then 1 for SU, 2 for MNSU, 3 for UNFM and 4 for MNUNFM.
void FillInAA() {
  FillReuseLabel(0, "AALabel", Current()->aasetting, core::FormatInt(core::ComponentAssessment(Current()), 2));
}

void FillInSU() {
  FillReuseLabel(1, "SULabel", Current()->susetting, core::FormatInt(core::ComponentSwUnderstanding(Current()), 2));
}

void FillInMNSU() {
  FillReuseLabel(2, "SUMNLabel", Current()->mnsusetting,
                 core::FormatInt(core::ComponentMnUnderstanding(Current()), 2));
}

void FillInUNFM() {
  FillReuseLabel(3, "UNFMLabel", Current()->unfmsetting,
                 core::FormatReal(4, 2, core::ComponentUnfamiliarity(Current())));
}

void FillInMNUNFM() {
  FillReuseLabel(4, "MNUNFMLabel", Current()->mnunfmsetting,
                 core::FormatReal(4, 2, core::ComponentMnUnfamiliarity(Current())));
}

// Ready() is tested at each call and not when the hook is installed, so hooks can be set before
// any estimate exists and simply do nothing until one does.
core::Action Ok(void (*fill)()) {
  return [fill] {
    if (Ready()) fill();
  };
}

// The texts of one size method. "G" stands for the component's grouped size, which ShowSizeMethod
// puts in; "--" is shown as it is.
struct SizeMethod {
  const char* source;
  const char* sloc;
  const char* adapted;
  const char* sub;
};

// The order decides when several flags are set. Children outrank everything, so a parent shows
// "Subcomponents" whatever its own flags say, and a component with both adapted and fpsizing set
// shows "Reuse".
SizeMethod MethodOf(const core::ComponentRecord* c) {
  if (c->firstchild != nullptr) return {"Subcomponents", "--", "--", "G"};
  if (c->adapted != 0) return {"Reuse", "--", "G", "--"};
  if (c->sizedriversizing != 0) return {"Proxy Sizing", "--", "--", "--"};
  if (c->fpsizing != 0) return {"Function Points", "--", "--", "--"};
  return {"SLOC", "G", "--", "--"};
}

void ShowSizeMethod(const core::ComponentRecord* c, const std::string& grouped) {
  const SizeMethod m = MethodOf(c);
  auto text = [&grouped](const char* t) { return std::string(t) == "G" ? grouped : std::string(t); };
  SetCaption("CSource", m.source);
  SetCaption("CWEDSI", text(m.sloc));
  SetCaption("AdaptationEDSI_B", text(m.adapted));
  SetCaption("SUBCEDSI", text(m.sub));
}

// Reads the expected value back from the CEDSI field, so that field must already hold the new
// size. A shape of 0 means no distribution and leaves only the right-click text.
void ShowSizeHint(const core::ComponentRecord* c) {
  std::string hint;
  if (c->slocdist.shape != 0) {
    hint = core::DistributionText(c->slocdist) + "Expected Value = " +
           core::TrimLeading(Form().Field("CEDSI")->Text()) + ".  \r";
  }
  hint += "Right click to select a probability distribution.";
  SetHint(Form().Field("CEDSI"), hint);
}

// Compares whole numbers, so 999.8 and 1000.4 count as equal because both round to 1000. The top
// component decides for the whole tree, which keeps the panel from changing its layout as the user
// moves between components.
bool TopSizesEqual() {
  core::ComponentRecord* top = core::curest->topcomponent;
  return std::nearbyint(core::ComponentDeliveredSize(top)) == std::nearbyint(core::DevelopedSize(top));
}

// With equal sizes one "Size:" line is enough. Otherwise the delivered line moves up by 10 and the
// source line down by 10, to make room for the developed size between them.
void LayoutSizePanel(bool equal, bool distribution) {
  SetShown("DevelopedLabel", !equal);
  SetShown("DevelopedSLOCLabel", !equal);
  SetCaption("SizeLabel", equal ? "Size:" : "Delivered:");
  MoveTo("SizeLabel", 6, equal ? 28 : 18);
  TMyEdit* size = Form().Field("CEDSI");
  size->move(size->x(), equal ? 25 : 15);
  MoveTo("CSourceLabel", 6, equal ? 60 : 70);
  MoveTo("CSource", 70, equal ? 60 : 70);
  if (auto* mark = Find<QWidget>("DSI_Triangle_Image")) {
    // Taken from the field's new position, so this must follow the move above: 33 with equal
    // sizes, 23 otherwise.
    mark->move(mark->x(), size->y() + 8);
    mark->setVisible(distribution);
  }
}

void ShowProxySizes(core::ComponentRecord* c, bool equal) {
  if (core::curest->model->ProxiesEnabled == 0) return;
  std::string s = core::TrimLeading(core::FormatSizeGrouped(10, core::SumDeliveredSizes(c)));
  if (c->firstchild != nullptr) s += " (from subcomponents)";
  SetShown("ProxySizeLabelAfter", !equal);
  SetShown("ProxyEDSIAfter", !equal);
  const bool leaf = c->firstchild == nullptr;
  // The size moves right to 273 only beside the longest caption, "Delivered Size (Size before
  // REVL):", which a component without children gets when the sizes differ. Both other captions
  // fit before 180.
  MoveTo("ProxyEDSI", !equal && leaf ? 273 : 180, Find<QWidget>("ProxyEDSI") ? Find<QWidget>("ProxyEDSI")->y() : 0);
  SetCaption("ProxySizeLabel", equal ? "Size:" : leaf ? "Delivered Size (Size before REVL):" : "Delivered Size:");
  if (!equal) {
    if (auto* after = Find<QWidget>("ProxySizeLabelAfter")) after->move(leaf ? 375 : 427, after->y());
    SetCaption("ProxySizeLabelAfter", leaf ? "Developed Size (Size after REVL):" : "Developed Size:");
    SetCaption("ProxyEDSIAfter", core::FormatSizeGrouped(10, core::ComponentDevelopedSize(c)));
  }
  SetCaption("ProxyEDSI", s);
  // A top component's size names where it comes from: the label grows to
  // show the whole text.
  if (auto* size = Find<QLabel>("ProxyEDSI")) {
    // Must come after the caption is set, because the size hint depends on the new text. The width
    // never falls below kProxySizeWidth, so a short size takes back the room a longer one needed.
    size->resize(std::max(kProxySizeWidth, size->sizeHint().width()), size->height());
  }
}

void FillInSizeNow() {
  core::EstimateRecord* e = core::curest;
  core::ComponentRecord* c = Current();
  // Both sums run over the whole tree before any single size is read; their results are not used
  // here. Keep them first, since the values, the comparison at the top and the layout below all
  // follow from the tree's sizes.
  core::SumDeliveredSizes(e->topcomponent);
  core::SumDevelopedSizes(e->topcomponent);
  ShowFieldText("CEDSI", core::FormatSize(8, 1, core::ComponentDeliveredSize(c)));
  const std::string g = core::FormatSizeGrouped(10, core::ComponentDeliveredSize(c));
  SetCaption("DevelopedSLOCLabel", core::FormatSizeGrouped(10, core::DevelopedSize(c)));
  ShowSizeHint(c);
  ShowSizeMethod(c, g);
  const bool equal = TopSizesEqual();
  LayoutSizePanel(equal, c->slocdist.shape != 0);
  SetCaption("SizeBefore", g);
  SetCaption("SizeAfter", core::FormatSizeGrouped(8, core::ComponentDevelopedSize(c)));
  // The breakage size is a total for the estimate, so it appears only while the top component is
  // current.
  SetCaption("IBSLOC", c == e->topcomponent ? core::FormatSizeGrouped(8, core::TotalBreakageSize(e)) : "      --");
  // This caption and the next copy the text of labels filled above, DevelopedSLOCLabel and
  // SizeBefore, so they have to stay below those lines or they would show the previous component's
  // sizes.
  SetCaption("DevelopedSLOCLabel_B", S(Find<QLabel>("DevelopedSLOCLabel")->text()));
  SetCaption("AdaptationEDSI", c->adapted != 0
                                   ? S(Find<QLabel>("SizeBefore")->text())
                                   : "      -- ");
  ShowProxySizes(c, equal);
  SetCaption("MaintainedDSI", core::FormatSizeGrouped(8, core::ComponentTotalSize(c, e->useamcf != 0)));
  FillInIncrement();
}

// The spin button and the two menu items do the same job, so they are switched together and cannot
// disagree about which direction is open.
void SetIncrementArrows(bool up, bool down) {
  if (auto* spin = Find<TMySpinButton>("IncrementButton")) {
    spin->SetUpEnabled(up);
    spin->SetDownEnabled(down);
  }
  if (auto* higher = Find<QAction>("AssigntonextHigherIncrement1")) higher->setEnabled(up);
  if (auto* lower = Find<QAction>("AssigntonextLowerIncrement1")) lower->setEnabled(down);
}

}  // namespace

namespace pages {

void BuildSizePageControls() {
  BuildReusePage();
  BuildMaintenancePage();
  BuildFunctionPointPage();
  // The component bar's caption of the increment.
  for (QLabel* label : Form().Bar(MainBar::ComponentBar)->findChildren<QLabel*>()) {
    // The caption was created without a name, so it is recognised by its text. Changing that text
    // where the bar is built would leave it unnamed.
    if (label->text() == QLatin1String("Increment:") && label->objectName().isEmpty()) {
      label->setObjectName(QStringLiteral("IncrementLabelA"));
    }
  }
  // Room for " 1 to 20" between the caption and the spin button.
  if (auto* increment = Find<QLabel>("CIncrement")) {
    // The label ends at 672, which leaves 4 before the spin button at 676; the two positions
    // belong together.
    increment->setGeometry(596, increment->y(), 76, increment->height());
    increment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (auto* spin = Find<QWidget>("IncrementButton")) spin->move(676, spin->y());
}

void InstallSizeHooks() {
  core::Hooks& h = core::hooks();
  h.FillInPACT = Ok(FillInPACT);
  h.FillInAMCF = Ok(FillInAMCF);
  h.FillInREVL = Ok(FillInREVL);
  h.FillInCPI = Ok(FillInCPI);
  // Ok() wraps only functions without arguments, so this hook makes the same Ready() test in a
  // lambda of its own.
  h.FillInAdaptation = [](int k) {
    if (Ready()) FillInAdaptation(k);
  };
  h.FillInADSI = Ok(FillInADSI);
  h.FillInNDSI = Ok(FillInNDSI);
  h.FillInAA = Ok(FillInAA);
  h.FillInSU = Ok(FillInSU);
  h.FillInUNFM = Ok(FillInUNFM);
  h.FillInMNSU = Ok(FillInMNSU);
  h.FillInMNUNFM = Ok(FillInMNUNFM);
}

}  // namespace pages

void FillInSize() {
  if (Ready()) FillInSizeNow();
}

void FillInIncrement() {
  core::ComponentRecord* c = Current();
  if (!Ready()) return;
  const int first = core::FirstIncrementOf(c);
  const int last = core::LastIncrementOf(c);
  // One increment is shown as a single number, a span as two numbers padded to width 2: 1 and 20
  // give " 1 to 20", the text the label's width was chosen for.
  SetCaption("CIncrement", first == last ? core::FormatInt(first, 8)
                                         : core::FormatInt(first, 2) + " to " + core::FormatInt(last, 2));
  const bool leaf = c->firstchild == nullptr;
  // Only a component without children can be moved. Up is closed once its last increment is 20 and
  // down once its first is 1.
  SetIncrementArrows(leaf && last != 20, leaf && first != 1);
}

void FillInMaintenancePage() {
  if (!Ready()) return;
  FillInPACT();
  FillInAMCF();
  FillInMNSU();
  FillInMNUNFM();
  const bool cocomoII = core::curest->useamcf != 0;
  SetMark(Find<QRadioButton>(cocomoII ? "COCOMOII_MN" : "COCOMO81_MN"), true);
  // The two maintenance methods exclude each other: PACT and its box are open under COCOMO 81,
  // AMCF and its box under COCOMO II. Both values are filled in above in either case, so the
  // locked one still shows its number.
  for (const char* name : {"PACT", "InheritPACT"}) SetEnabledByName(name, !cocomoII);
  for (const char* name : {"AMCF", "InheritAMCF"}) SetEnabledByName(name, cocomoII);
  // The two worksheets open only where the program has them.
  const bool worksheets = static_cast<bool>(menuSeams().OpenWorksheet);
  for (const char* name : {"SUMNButton", "MNUNFMButton"}) SetEnabledByName(name, cocomoII && worksheets);
  // The method is a setting of the estimate and applies to every component, so it can be changed
  // only from the top one.
  const bool top = Current()->parent == nullptr;
  SetEnabledByName("COCOMOII_MN", top);
  SetEnabledByName("COCOMO81_MN", top);
}

}  // namespace ui
