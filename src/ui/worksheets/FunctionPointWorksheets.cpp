// The two worksheets of the Function Points page: Function Point Adjustment
// (the complexity adjustment factor inherited, entered, or derived from
// fourteen degrees of influence) and Lines per Function Point (inherited,
// entered, or taken from one of the model's languages).
#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "commands/CommandQueue.h"
#include "commands/EditArguments.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "models/ModelRecord.h"
#include "platform/qt/ModalRunner.h"
#include "ui/main/MainPageControls.h"
#include "ui/main/MainPages.h"
#include "ui/controls/MyComboBox.h"
#include "ui/worksheets/WorksheetDialog.h"
#include "ui/worksheets/WorksheetRules.h"
#include "ui/worksheets/Worksheets.h"

namespace ui {

namespace {

// Null when there is no estimate or no component. RunOpen tests this before a worksheet opens, and
// the click handlers then rely on it.
core::ComponentRecord* Current() { return core::curest != nullptr ? core::curest->curcomponent : nullptr; }

// The order is tied to ShowInfluences, which uses item 3, the 2.5 entry counted from 0, as the
// neutral choice.
const std::vector<std::string> kInfluenceItems{"5.0   Strong",     "4.0   Significant",   "3.0   Average",
                                               "2.5   Intermediate", "2.0   Moderate", "1.0   Insignificant",
                                               "0.0   None"};
const char* const kInfluenceHint =
    "Each of the 14 Processing Factors can contribute 0 to 5 percent to the Complexity Adjustment Factor";
const char* const kAdjustedHint =
    "Adjusted Function Points  =  UnAdjusted Function Points  x  Complexity Adjustment Factor";

struct Influence {
  const char* label;
  const char* word;
};
// The two numbers after WSCA span a grid of five by three in which 14 of the 15 places are used; 4
// 2 is absent. The entries follow the order on the form, not that of the numbers, so a box's place
// in the stored array has to be worked out from its command.
constexpr std::array<Influence, 14> kInfluences{{
    {"Data Communications:", "WSCA 0 0"}, {"Distributed Function:", "WSCA 1 0"}, {"Performance:", "WSCA 2 0"},
    {"Heavily Used Config:", "WSCA 3 0"}, {"High Transaction Rate:", "WSCA 4 0"}, {"On-line Data Entry:", "WSCA 0 2"},
    {"End User Efficiency:", "WSCA 1 2"}, {"On-line Update:", "WSCA 0 1"},        {"Complex Processing:", "WSCA 1 1"},
    {"Code Reusability:", "WSCA 2 1"},    {"Installation Ease:", "WSCA 3 1"},     {"Operational Ease:", "WSCA 4 1"},
    {"Multiple Sites:", "WSCA 2 2"},      {"Facilitate Change:", "WSCA 3 2"},
}};

std::string BoxName(size_t k) { return "MyComboBox" + std::to_string(k + 1); }

// The group of three sources: inherit, enter (with its field), derive.
void AddSourceGroup(FormDesign& d, const char* group, int width, const std::array<const char*, 3>& radios,
                    const std::array<const char*, 2>& captions, const ControlDesign& field) {
  // The group is the parent of the radios, so their positions are measured from its corner. The
  // field passed in must name the same parent to land beside the second radio: y 42 against 44.
  d.push_back({ControlKind::Group, "SourceGroup", group, {8, 8, width - 16, 92}});
  d.push_back({ControlKind::Radio, radios[0], "Inherit ", {12, 20, 200, 19}, "SourceGroup"});
  d.push_back({ControlKind::Radio, radios[1], captions[0], {12, 44, 220, 19}, "SourceGroup"});
  d.push_back(field);
  d.push_back({ControlKind::Radio, radios[2], captions[1], {12, 68, 300, 19}, "SourceGroup"});
}

FormDesign FPAdjustDesign() {
  FormDesign d;
  AddSourceGroup(d, "Source of Complexity Adjustment Factor", 592,
                 {"InheritComplexity", "EnterComplexity", "DeriveComplexity"},
                 {"Enter Complexity Adjustment Factor:", "Derive from Processing Complexity Factors"},
                 {ControlKind::Edit, "FPFactor", "", {236, 42, 48, 22}, "SourceGroup", "WSPCAF", "X.XX", 4,
                  "Enter a number between 0.00 and 9.99"});
  d.push_back({ControlKind::Label, "InfluenceTitle", "Processing Complexity Factors - Degree of Influence",
               {12, 108, 400, 16}});
  for (size_t k = 0; k < kInfluences.size(); ++k) {
    // The first seven boxes fill the left column and the rest the right one. Index 9 gives x 302
    // and y 130 + 26 x 2 = 182; the last row starts at 286 and its box ends at 309, above the note
    // at 318.
    const int x = k < 7 ? 12 : 302, y = 130 + 26 * static_cast<int>(k % 7);
    d.push_back({ControlKind::Label, "InfluenceLabel" + std::to_string(k + 1), kInfluences[k].label,
                 {x, y + 4, 130, 16}});
    d.push_back({ControlKind::Combo, BoxName(k), "", {x + 134, y, 140, 23}, "", kInfluences[k].word, "", 0,
                 kInfluenceHint, kInfluenceItems});
  }
  d.push_back({ControlKind::Bevel, "NoteBevel", "", {8, 318, 576, 70}, "", "", "", 0, kAdjustedHint});
  d.push_back({ControlKind::Label, "Note1",
               "NOTE: This worksheet is included so that you can perform the standard Function Point calculations, "
               "but we recommend that you simply use the default value of 1.00.",
               {16, 324, 560, 30}, "", "", "", 0, kAdjustedHint});
  d.push_back({ControlKind::Label, "Note2", "Remember, COCOMO II is defined using the UnAdjusted Functon Points for sizing.",
               {16, 362, 560, 16}, "", "", "", 0, kAdjustedHint});
  AddClosingButtons(d, 592, 399,
                    "Resets the Complexity Adjustment Factor to the previous setting (i.e. before the Worksheet was "
                    "opened)");
  return d;
}

FormDesign DSIperFPDesign() {
  FormDesign d;
  AddSourceGroup(d, "Source of Lines per Function Point", 419, {"InheritDSIperFP", "EnterDSIperFP", "DeriveDSIperFP"},
                 {"Enter Lines per Function Point:", "Select Language from List"},
                 {ControlKind::Edit, "DSIperFPFactor", "", {236, 42, 40, 22}, "SourceGroup", "WSDSIPFP", "I", 3,
                  "Enter a number between 0 and 999.  A typical 3GL requires about 100 lines to implement one "
                  "Function Point."});
  d.push_back({ControlKind::Label, "LanguageTitle", "Development Language", {12, 108, 200, 16}});
  d.push_back({ControlKind::List, "LanguageListBox", "", {12, 126, 395, 140}, "", "", "", 0,
               "You can add Languages to this list when you define your own Model with Tormet"});
  AddClosingButtons(d, 419, 277,
                    "Resets the Lines per Function Point Factor to the previous setting (i.e. before the Worksheet "
                    "was opened)");
  return d;
}

// What both worksheets share: their source buttons, Cancel and Help.
template <class Setting>
class TFunctionPointWorksheet : public TWorksheetDialog {
 public:
  using Read = Setting (*)(const core::ComponentRecord&);
  using Write = void (*)(core::ComponentRecord&, const Setting&);
  // read and write copy one worksheet's setting out of a component and back, so Cancel can work
  // here without knowing which fields the setting has.
  TFunctionPointWorksheet(QWidget* owner, const char* form, const char* caption, int width, int help,
                          const FormDesign& design, Read read, Write write)
      : TWorksheetDialog(owner, form, caption, width, help), read_(read), write_(write) {
    BuildForm(design, "OKButton");
    connect(Control<QPushButton>("CancelButton"), &QPushButton::clicked, this, [this] { CancelClick(); });
  }

 protected:
  void OnClick(const char* radio, std::function<void()> handler) {
    connect(Control<QAbstractButton>(radio), &QAbstractButton::clicked, this, [this, handler] {
      // ExitControl runs before the handler, so the handler's tests see the component after
      // whatever that call has changed.
      ExitControl();
      handler();
    });
  }
  // The copy has to be taken before the first change: the worksheet alters the component while it
  // is open, not at OK, and Cancel needs the earlier setting to go back to.
  void FirstShown() override { saved_ = read_(*Current()); }

 private:
  void CancelClick() {
    // The command is sent when RestoreSaved returns true; the dialog closes in either case.
    if (Current() != nullptr && worksheets::RestoreSaved(*Current(), saved_, read_, write_, core::curest->needscalc)) {
      commands::DoCommand("GOTO .c");
    }
    reject();
  }

  Read read_;
  Write write_;
  Setting saved_{};
};

class TFPAdjustWorksheet final : public TFunctionPointWorksheet<worksheets::FPAdjustSetting> {
 public:
  explicit TFPAdjustWorksheet(QWidget* owner)
      : TFunctionPointWorksheet(owner, "FPAdjustForm", "Function Point Adjustment Worksheet", 592, 30600,
                                FPAdjustDesign(), worksheets::ReadFPAdjust, worksheets::WriteFPAdjust) {
    OnClick("InheritComplexity", [] {
      // A click on the source already in force sends no command, but the boxes are still
      // refreshed.
      if (Current()->pcafinherit == 0) SendLine("WSPCAF *");
      RefreshFPAdjustCombos();
    });
    OnClick("EnterComplexity", [] {
      // Either flag means that the factor is not an entered number, so entering starts from 1.00.
      // If both are 0, the number already entered is kept.
      if (Current()->pcafinherit != 0 || Current()->pcaffromdi != 0) SendLine("WSPCAF 1.00");
      RefreshFPAdjustCombos();
    });
    OnClick("DeriveComplexity", [] {
      // No command line is sent here: the flags are set in the component directly, and the change
      // is therefore marked explicitly. The inherit flag is cleared as well, so that one source
      // remains in force.
      Current()->pcafinherit = 0;
      Current()->pcaffromdi = 1;
      commands::edit::MarkInputChanged();
      RefreshFPAdjustCombos();
    });
    for (size_t k = 0; k < kInfluences.size(); ++k) {
      FollowDropDown(Control<TMyComboBox>(BoxName(k)), "FP ", worksheets::InfluenceSuffix);
    }
  }
  // The boxes from the degrees of influence while the factor is derived.
  void ShowInfluences(const core::ComponentRecord& c) {
    for (size_t k = 0; k < kInfluences.size(); ++k) {
      auto* box = Control<TMyComboBox>(BoxName(k));
      int i = 0, j = 0;
      // A box that is missing or whose command does not yield two indices is skipped, and the
      // others are still filled.
      if (box == nullptr || !worksheets::FPComboIndices(box->PelmarCommand, i, j)) continue;
      const bool derived = c.pcaffromdi != 0;
      // The stored array takes j first and i second. While the factor is not derived, the disabled
      // boxes show item 3, which is 2.5: fourteen times 2.5 is 35, and the standard formula 0.65 +
      // 0.01 x 35 gives the neutral 1.00.
      box->SetCB_ItemIndex(derived ? worksheets::InfluenceItem(c.degreeofinfluence[j][i]) : 3);
      box->setEnabled(derived);
    }
  }

 protected:
  void Shown() override { RefreshFPAdjustCombos(); }
};

class TDSIperFPWorksheet final : public TFunctionPointWorksheet<worksheets::LinesPerFPSetting> {
 public:
  explicit TDSIperFPWorksheet(QWidget* owner)
      : TFunctionPointWorksheet(owner, "DSIperFPForm", "Lines per Function Point Worksheet", 419, 30700,
                                DSIperFPDesign(), worksheets::ReadLinesPerFP, worksheets::WriteLinesPerFP) {
    OnClick("InheritDSIperFP", [] {
      if (Current()->langinherit == 0) SendLine("WSDSIPFP *");
    });
    OnClick("EnterDSIperFP", [] {
      // Starts from 100 lines when the present value is inherited or comes from a language; a
      // number entered earlier is left alone.
      if (Current()->langinherit != 0 || Current()->bylanguage != 0) SendLine("WSDSIPFP 100");
      RefreshLanguageList();
    });
    OnClick("DeriveDSIperFP", [this] { DeriveClick(); });
    // itemClicked comes from the user's mouse and not from setCurrentRow, so showing the stored
    // language sends no command.
    connect(List(), &QListWidget::itemClicked, this,
            [this] { SendLine(worksheets::LanguageLine(rows_, List()->currentRow())); });
  }
  QListWidget* List() const { return Control<QListWidget>("LanguageListBox"); }
  // The list enabled, with the component's language selected, while the
  // lines come from a language.
  void ShowLanguage(const core::ComponentRecord& c) {
    // Setting the row from the program would make the list emit its selection signals; they are
    // held back until the function ends.
    const QSignalBlocker blocker(List());
    List()->setEnabled(c.bylanguage != 0);
    // rows_ holds language numbers by row, so the component's number has to be turned back into a
    // row. With no language in force the old selection stays, in a disabled list.
    if (c.bylanguage != 0) List()->setCurrentRow(worksheets::RowOfLanguage(rows_, c.language));
  }

 protected:
  void Shown() override {
    // Cleared first, so that showing the dialog again does not add the languages twice. rows_ must
    // be filled before the refresh, which looks up the selected row in it.
    List()->clear();
    rows_ = worksheets::LanguageRows(*core::curest->model);
    for (int language : rows_) List()->addItem(pages::Q(worksheets::LanguageName(*core::curest->model, language)));
    RefreshLanguageList();
  }

 private:
  void DeriveClick() {
    Current()->langinherit = 0;
    Current()->bylanguage = 1;
    commands::edit::MarkInputChanged();
    // A disabled widget cannot take the focus, so the list is enabled before setFocus. The refresh
    // then selects the row of the language stored in the component.
    List()->setEnabled(true);
    List()->setFocus();
    RefreshLanguageList();
    core::hooks().FillInFunctionPoints();
  }

  // Row of the list -> the model's language number.
  std::vector<int> rows_;
};

// Null unless the worksheet is running. These two keep the dialog's own type, which the refresh
// functions need to call ShowInfluences and ShowLanguage.
TFPAdjustWorksheet* OpenFPAdjust = nullptr;
TDSIperFPWorksheet* OpenDSIperFP = nullptr;

// Registers the dialog as open (for the fill-ins) while it runs.
template <class Dialog>
void RunOpen(QWidget* owner, Dialog*& open, QWidget*& sheet) {
  if (Current() == nullptr || core::curest->model == nullptr) return;
  Dialog dialog(owner);
  // Both pointers are passed by reference and must be set before the modal run, because Shown
  // reaches the dialog through the first one. They are cleared while the dialog still exists, so
  // neither is left pointing at a destroyed object.
  open = &dialog;
  sheet = &dialog;
  platform::RunModal(dialog);
  open = nullptr;
  sheet = nullptr;
}

}  // namespace

void OpenFPAdjustWorksheet(QWidget* owner) { RunOpen(owner, OpenFPAdjust, Worksheets().FPAdjustForm); }
void OpenDSIperFPWorksheet(QWidget* owner) { RunOpen(owner, OpenDSIperFP, Worksheets().DSIperFPForm); }

// Can be called with no worksheet open: the boxes are then skipped and the hook still runs.
void RefreshFPAdjustCombos() {
  if (OpenFPAdjust != nullptr && Current() != nullptr) OpenFPAdjust->ShowInfluences(*Current());
  core::hooks().FillInFunctionPoints();
}

void RefreshLanguageList() {
  if (OpenDSIperFP != nullptr && Current() != nullptr) OpenDSIperFP->ShowLanguage(*Current());
  core::hooks().FillInFunctionPoints();
}

}  // namespace ui
