// The Ada process-model worksheets: APM for development and MNAPM for
// maintenance, each entered with its spin button or determined by attribute
// ratings. Every change is a command; the dialog has only Close.
#include <QAbstractButton>

#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "platform/qt/ModalRunner.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MySpinButton.h"
#include "ui/worksheets/WorksheetDialog.h"
#include "ui/worksheets/WorksheetRules.h"
#include "ui/worksheets/Worksheets.h"

namespace ui {

namespace {

// One drop-down of a panel. The number in word matches the entry's position in the table below: 0
// to 3 belong to the development panel, 4 and 5 to the maintenance panel, and a panel finds its
// own by firstAttribute and attributeCount.
struct Attribute {
  const char* title;
  const char* box;
  const char* word;
  std::vector<std::string> items;
  const char* hint;
};

const std::vector<std::string> kShare{"Fully (100%)", "Mostly (90%)", "Generally (75%)", "Some (60%)", "Little (40%)",
                                      "None"};

const std::array<Attribute, 6>& Attributes() {
  static const std::array<Attribute, 6> table{{
      {"Experience with Ada Process Model:", "APMComboBox1", "WSAPM 0",
       {"Several Successes", "One Success", "General Familiarity", "Some Familiarity", "No Familiarity",
        "No Formal Process"},
       "Have you used the APM successfully?"},
      {"Design Thoroughness at PDR:", "APMComboBox2", "WSAPM 1", kShare, "How much of the design is done at PDR?"},
      {"Risks Eliminated at PDR:", "APMComboBox3", "WSAPM 2", kShare, "How much of the Risk is eliminated by PDR?"},
      {"Requirements Volatility:", "APMComboBox4", "WSAPM 3",
       {"No Changes", "Small, Noncritical", "Frequent, Noncritical", "Occasional, Moderate", "Frequent, Moderate",
        "Frequent, Critical"},
       "How often do the requirements change?"},
      {"MPP in Development && Maint:", "MNAPMComboBox1", "WSAPM 4",
       {"Routine Use", "General Use", "Frequent Use", "Some Use", "Little Use", "No Use"},
       "Use of Modern Programming Practices"},
      {"Maintenance APM Conformance:", "MNAPMComboBox2", "WSAPM 5",
       {"Full conformance", "General conformance", "Frequent conformance", "Some conformance", "Little conformance",
        "No conformance"},
       "Ada Process Model Conformance"},
  }};
  return table;
}

// One of the two panels: development or maintenance.
struct Panel {
  const char* name;
  const char* caption;
  const char* prefix;  // "" or "MN"
  const char* enter;
  const char* enterHint;
  const char* attributes;
  const char* attributesHint;
  int firstAttribute, attributeCount, top;
};
// The second entry has to be the maintenance panel, since the constructor takes index 1 to mean
// that.
constexpr std::array<Panel, 2> kPanels{{
    {"APMPanel", "Ada Process Model Conformance Worksheet", "", "Enter APM", "APM (aka Sigma) is between 0.00 and 0.30",
     "Set Attributes to Determine APM", "You can use the Combo Boxes to set APM (aka Sigma)", 0, 4, 8},
    {"MNAPMPanel", "Maintenance Ada Process Model Conformance Worksheet", "MN", "Enter Maintenance APM",
     "MNAPM (aka Sigma) is between 0.00 and 0.30", "Set Attributes to Determine Maintenance APM",
     "You can use the ComboBoxes to set MNAPM (aka Sigma)", 4, 2, 218},
}};
constexpr int kMaintenanceHelp = 26000;

// Builds a control name for a panel: "APMLabel" stays as it is for development and becomes
// "MNAPMLabel" for maintenance. ConnectPanel looks the controls up by the same names, so both
// places must agree.
std::string N(const Panel& p, const char* rest) { return std::string(p.prefix) + rest; }

void AddPanel(FormDesign& d, const Panel& p) {
  // The height grows with the rows. Four attributes give 60 + 136 = 196, so the first panel ends
  // at 204, above the second one at 218; two give 128, which ends at 346, above the Close button
  // at 356.
  d.push_back({ControlKind::Group, p.name, p.caption, {8, p.top, 588, 60 + 34 * p.attributeCount}});
  d.push_back({ControlKind::Label, N(p, "APMTitle"), N(p, "APM:"), {12, 26, 50, 16}, p.name});
  d.push_back({ControlKind::Label, N(p, "APMLabel"), "", {64, 26, 32, 16}, p.name});
  d.push_back({ControlKind::Spin, N(p, "APMSpinButton"), "", {100, 22, 19, 19}, p.name});
  d.push_back({ControlKind::Radio, N(p, "APMRadioButton"), p.enter, {136, 24, 170, 19}, p.name, "", "", 0,
               p.enterHint});
  d.push_back({ControlKind::Radio, N(p, "WSAPMRadioButton"), p.attributes, {310, 24, 270, 19}, p.name, "", "", 0,
               p.attributesHint});
  for (int k = 0; k < p.attributeCount; ++k) {
    const Attribute& a = Attributes()[static_cast<size_t>(p.firstAttribute + k)];
    // Rows are 34 apart and measured from the panel's corner, because the panel is the parent: 58,
    // 92, 126 and 160 for development. The title sits 4 lower than its box.
    const int y = 58 + 34 * k;
    d.push_back({ControlKind::Label, std::string(a.box) + "Title", a.title, {12, y + 4, 250, 16}, p.name});
    d.push_back({ControlKind::Combo, a.box, "", {270, y, 300, 23}, p.name, a.word, "", 0, a.hint, a.items});
  }
}

FormDesign AdaDesign() {
  FormDesign d;
  for (const Panel& p : kPanels) AddPanel(d, p);
  d.push_back({ControlKind::Button, "CloseButton", "Close", {521, 356, 75, 25}});
  return d;
}

bool Uses(bool maintenance) {
  return (maintenance ? core::curest->mnapmworksheet : core::curest->apmworksheet) != 0;
}
float Value(bool maintenance) { return maintenance ? core::AdaMnApm() : core::AdaApm(); }
const char* Word(bool maintenance) { return maintenance ? "MNAPM" : "APM"; }

// The buttons set no field of the estimate themselves: a click builds a command line from the
// estimate's present values and sends it.
class TAdaWorksheet final : public TWorksheetDialog {
 public:
  explicit TAdaWorksheet(QWidget* owner)
      : TWorksheetDialog(owner, "AdaForm", "Ada Process Model Worksheets", 604, 25000) {
    BuildForm(AdaDesign(), "CloseButton");
    // BuildForm must come first, since the connections look the controls up by name.
    for (int m = 0; m < 2; ++m) ConnectPanel(kPanels[static_cast<size_t>(m)], m == 1);
    for (const Attribute& a : Attributes()) {
      // The text is made from the item's number alone, so changing the order of a box's items
      // changes what a choice means.
      FollowDropDown(Control<TMyComboBox>(a.box), "", [](int item) { return core::FormatInt(item, 2); });
    }
  }
  int HelpContext() const override {
    const QWidget* focus = focusWidget();
    const QWidget* maintenance = Control("MNAPMPanel");
    // isAncestorOf is true for controls inside the panel, so the maintenance help applies while
    // one of them has the focus. With no focus, or the focus elsewhere, the base class decides.
    return focus != nullptr && maintenance != nullptr && maintenance->isAncestorOf(focus)
               ? kMaintenanceHelp
               : TWorksheetDialog::HelpContext();
  }

 protected:
  void Shown() override { core::hooks().FillInAdaForm(); }

 private:
  void ConnectPanel(const Panel& p, bool mn) {
    // Uses and Value are called at the click, not at the connection, so the line is built from the
    // estimate as it is then.
    connect(Control<QAbstractButton>(N(p, "APMRadioButton")), &QAbstractButton::clicked, this,
            [this, mn] { Send(worksheets::ApmEnterLine(Word(mn), Uses(mn), Value(mn))); });
    connect(Control<QAbstractButton>(N(p, "WSAPMRadioButton")), &QAbstractButton::clicked, this, [this, mn, p] {
      // firstAttribute is 0 or 4, so the line is built from the rating of the panel's first
      // attribute.
      Send(worksheets::ApmAttributesLine(p.firstAttribute, Uses(mn), core::curest->apmrating[p.firstAttribute]));
    });
    auto* spin = Control<TMySpinButton>(N(p, "APMSpinButton"));
    connect(spin, &TMySpinButton::OnUpClick, this, [this, mn] { Send(worksheets::ApmStepLine(Word(mn), Value(mn), true)); });
    connect(spin, &TMySpinButton::OnDownClick, this,
            [this, mn] { Send(worksheets::ApmStepLine(Word(mn), Value(mn), false)); });
  }
};

}  // namespace

void OpenAdaWorksheet(QWidget* owner) {
  // The click handlers use curest without a check, so nothing opens without an estimate and its
  // model.
  if (core::curest == nullptr || core::curest->model == nullptr) return;
  TAdaWorksheet dialog(owner);
  // The dialog is a local object, so the shared pointer to it is set for the modal run and cleared
  // before the dialog is destroyed.
  Worksheets().AdaForm = &dialog;
  platform::RunModal(dialog);
  Worksheets().AdaForm = nullptr;
}

}  // namespace ui
