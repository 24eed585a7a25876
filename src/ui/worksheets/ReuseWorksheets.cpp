// The five reuse-factor worksheets: one radio button per kind of the factor
// and a field for a value of the user's own. Every choice is sent as a
// command at once; OK closes, Cancel puts back the setting from before the
// dialog.
#include <QAbstractButton>
#include <QPushButton>

#include "commands/CommandQueue.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "platform/qt/ModalRunner.h"
#include "ui/main/MainPages.h"
#include "ui/worksheets/WorksheetDialog.h"
#include "ui/worksheets/WorksheetRules.h"
#include "ui/worksheets/Worksheets.h"

namespace ui {

namespace {

using worksheets::kReuseFactorCount;

// One row of the table in FormOf, and so everything that tells the five dialogs apart. The
// constructor of TReuseWorksheet takes the form name, caption, width and help number from it;
// DesignOf turns the rest into controls.
struct ReuseForm {
  const char* form;
  const char* caption;
  int width, height;
  const char* group;
  int help;
  const char* field;
  const char* fieldPicture;
  int fieldLength;
  const char* fieldHint;
  const char* cancelHint;
  std::vector<const char*> notes;
  // DesignOf skips a kind by its button name, not by its caption. A null may therefore stand here
  // only where kReuseKindButtons has a null too, because the caption becomes a std::string and
  // making one from a null pointer is undefined.
  std::array<const char*, 9> captions;  // by kind
  bool levelTexts;
};

const char* const kInheritCaption = "Inherit from Parent Component";
const char* const kSameCaption = "Use Development Setting";
const char* const kUserCaption = "User Defined:";
const char* const kSUCancel =
    "Resets the Software Understanding Factor to the previous setting (i.e. before the Worksheet was opened)";
const char* const kUNFMCancel =
    "Resets the Programmer UnFamiliarity Factor to the previous setting (i.e. before the Worksheet was opened)";
const char* const kIntegerHint = "Enter a number between 0 and 99.";
const char* const kRealHint = "Enter a number between 0.0 and 1.0.";
const std::array<const char*, 9> kSUCaptions{kInheritCaption, nullptr, kUserCaption, nullptr, "Very High", "High",
                                             "Nominal", "Low", "Very Low"};
const std::array<const char*, 9> kUNFMCaptions{
    kInheritCaption,     nullptr,           kUserCaption,           "Completely familiar",  "Mostly familiar",
    "Somewhat familiar", "Considerably familiar", "Mostly unfamiliar", "Completely unfamiliar"};
const std::vector<const char*> kSUClauses{"1) Structure.  Is the code modular and highly cohesive?",
                                          "2) Application Clarity.  Is the software a good model of the application?",
                                          "3) Self-Descriptiveness.  Is the code well organized and well documented?"};
// Beside the five levels of SU (labels only).
const std::array<const char*, 5> kSULevelTexts{
    "Strong Modularity, high cohesion, information hiding.", "High cohesion, low coupling, well commented.",
    "Reasonable structure, moderately good comments.",
    "Low cohesion, high coupling, some useful comments && documentation.",
    "Very low cohesion, spaghetti code, obscure code and documentation."};

// The notes differ only in their first sentence, so the three clauses are appended to it. Only
// pointers are copied; they point to string literals, which live as long as the program.
std::vector<const char*> WithClauses(const char* first) {
  std::vector<const char*> notes{first};
  notes.insert(notes.end(), kSUClauses.begin(), kSUClauses.end());
  return notes;
}

// Takes the captions by value, so filling in kind 1 changes a copy and the shared table keeps its
// null there for the non-maintenance form.
std::array<const char*, 9> Maintenance(std::array<const char*, 9> captions) {
  captions[1] = kSameCaption;
  return captions;
}

// The rows stand in the same order as kFillIns and the table behind ReuseCommandWord; a factor
// moved in one must move in all. The index is not checked here: OpenReuseWorksheet refuses a
// factor out of range first. The table is built on the first call and lives on, so the reference
// stays valid.
const ReuseForm& FormOf(int factor) {
  static const ReuseForm forms[kReuseFactorCount] = {
      {"AAAdaptForm", "Assessment and Assimilation Worksheet", 459, 364, "Assessment and Assimilation", 30100,
       "AA_UD_Factor", "I", 2, kIntegerHint,
       "Resets the Assessment & Assimilation factor to the previous setting (i.e. before the Worksheet was opened)",
       {"Assessment and Assimilation includes two factors that influence the cost of reusing the existing software:",
        "1) The effort required to evaluate whether the existing component can be reused in this application",
        "2) The effort to integrate the documentation for the existing component into the overall project"},
       {kInheritCaption, nullptr, kUserCaption, "No Assessment or Assimilation Required",
        "Basic module Search and Documentation", "Some module Test && Evaluation, Documentation",
        "Considerable module Test && Evaluation, Documentation",
        "Extensive module Test && Evaluation, Documentation", nullptr},
       false},
      {"SUAdaptForm", "Software Understanding Worksheet", 592, 350, "Software Understanding Increment", 30200,
       "SU_UD_Factor", "I", 2, kIntegerHint, kSUCancel,
       WithClauses("If the software being reused is difficult to understand, then more effort will be required to "
                   "adapt it.  Three factors are considered:"),
       kSUCaptions, true},
      {"MNSUAdaptForm", "Software Understanding - Maintenance", 592, 378,
       "Software Understanding Increment for Maintenance", 30400, "SU_UD_MN_Factor", "I", 2, kIntegerHint, kSUCancel,
       WithClauses("If the software being maintained is difficult to understand, then more effort will be "
                   "required.  Three factors are considered:"),
       Maintenance(kSUCaptions), true},
      {"UNFMAdaptForm", "Programmer Unfamiliarity Worksheet", 390, 330,
       "Programmer Unfamiliarity with Existing Software", 30300, "UNFM_UD_Factor", "X.XX", 4, kRealHint, kUNFMCancel,
       {"If the programmers are unfamiliar with the software being reused, then more effort will be required to "
        "adapt it."},
       kUNFMCaptions, false},
      {"MNUNFMAdaptForm", "Programmer Unfamiliarity - Maintenance", 389, 358,
       "Programmer Unfamiliarity with Existing Software - Maintenance", 30500, "UNFM_UD_MN_Factor", "X.XX", 4,
       kRealHint, kUNFMCancel,
       {"If the programmers are unfamiliar with the software being maintained, then more effort will be required "
        "to maintained it."},
       Maintenance(kUNFMCaptions), false},
  };
  return forms[factor];
}

// The kinds in the order the group shows them: inherit, same as development,
// the levels, then the value of the user's own.
constexpr std::array<int, 9> kKindOrder{0, 1, 3, 4, 5, 6, 7, 8, 2};
constexpr int kRowStep = 22;

// Estimates the height from the text length, at 6 pixels a character and 15 a line, without
// measuring the font. A form 459 wide leaves 435 for a note, so 72 characters a line; a note of
// 100 characters gets 100 / 72 + 1 = 2 lines, or 30 pixels. The width must be at least 6, or the
// division is by zero.
int NoteHeight(const char* note, int width) {
  const int perLine = width / 6;
  const int lines = static_cast<int>(std::string(note).size()) / perLine + 1;
  return 15 * lines;
}

// The form's table: notes, the group, its radio buttons (and the SU level
// texts and the user's field), then OK, Cancel and Help.
FormDesign DesignOf(int factor) {
  const ReuseForm& f = FormOf(factor);
  FormDesign d;
  int top = 8;
  for (size_t n = 0; n < f.notes.size(); ++n) {
    const int h = NoteHeight(f.notes[n], f.width - 24);
    d.push_back({ControlKind::Label, "Note" + std::to_string(n + 1), f.notes[n], {12, top, f.width - 24, h}});
    top += h + 3;
  }
  // The 31 pixels are the 25 of a button and the 6 BuildForm leaves below it, so the dialog comes
  // out at the designed height: 364 puts the buttons at 333, and 333 + 25 + 6 is 364 again.
  const int buttonTop = f.height - 31;
  // The group takes what the notes leave, ending 8 pixels above the buttons. It must enter the
  // table before its radio buttons, because BuildForm looks a parent up among the controls already
  // made.
  d.push_back({ControlKind::Group, "ReuseGroup", f.group, {8, top + 6, f.width - 16, buttonTop - top - 14}});
  int row = 0, level = 0;
  for (int kind : kKindOrder) {
    const char* name = kReuseKindButtons[factor][kind];
    // Skipped before row is counted up, so a kind this factor lacks leaves no gap between the
    // buttons.
    if (name == nullptr) continue;
    const int y = 22 + kRowStep * row++;
    // Level texts start at kind 4 because the SU factors have no button for kind 3; kinds 4 to 8
    // use entries 0 to 4 of kSULevelTexts.
    const bool levelText = f.levelTexts && kind >= 4;
    // A button with something beside it is cut short to leave room: the user's button ends at 12 +
    // 110 = 122, before the field at 126, and a level button at 12 + 94 = 106, before its text at
    // 110.
    const int width = kind == 2 ? 110 : levelText ? 94 : 300;
    d.push_back({ControlKind::Radio, name, f.captions[kind], {12, y, width, 19}, "ReuseGroup"});
    if (levelText) {
      d.push_back({ControlKind::Label, "SULevelText" + std::to_string(++level), kSULevelTexts[kind - 4],
                   {110, y + 1, f.width - 140, 16}, "ReuseGroup"});
    }
    if (kind == 2) {
      // The field gets the command word that ReuseChoiceLine uses for the same factor, so a typed
      // value and a clicked button address the same setting.
      d.push_back({ControlKind::Edit, f.field, "", {126, y - 2, 48, 22}, "ReuseGroup",
                   worksheets::ReuseCommandWord(factor), f.fieldPicture, f.fieldLength, f.fieldHint});
    }
  }
  AddClosingButtons(d, f.width, buttonTop, f.cancelHint);
  return d;
}

// Pointers to members of Hooks, indexed by factor; Fill calls the one for its factor on the object
// that hooks() returns.
constexpr core::Action core::Hooks::*kFillIns[kReuseFactorCount] = {
    &core::Hooks::FillInAA, &core::Hooks::FillInSU, &core::Hooks::FillInMNSU, &core::Hooks::FillInUNFM,
    &core::Hooks::FillInMNUNFM};

// One class serves all five factors; factor_ picks the row in every table. The component itself
// holds the current setting, and the dialog keeps only the copy for Cancel, so each click reads
// the component again and refills the controls from it.
class TReuseWorksheet final : public TWorksheetDialog {
 public:
  TReuseWorksheet(QWidget* owner, int factor)
      : TWorksheetDialog(owner, FormOf(factor).form, FormOf(factor).caption, FormOf(factor).width,
                         FormOf(factor).help),
        factor_(factor) {
    // The controls must exist before the lookups below, since Control only finds what BuildForm
    // has made.
    BuildForm(DesignOf(factor), "OKButton");
    for (int kind = 0; kind < 9; ++kind) {
      // For a kind without a button NameOf gives an empty name, which no control of the table has,
      // so the lookup yields nullptr and the kind is passed over.
      if (auto* radio = Control<QAbstractButton>(NameOf(kind))) {
        // The clicked signal comes from the user and not from setChecked, so marking a button from
        // code does not send a command.
        connect(radio, &QAbstractButton::clicked, this, [this, kind] { KindClick(kind); });
      }
    }
    connect(Control<QPushButton>("CancelButton"), &QPushButton::clicked, this, [this] { CancelClick(); });
  }

 protected:
  void FirstShown() override { saved_ = worksheets::ReadReuseSetting(Component(), factor_); }
  void Shown() override { Fill(); }

 private:
  std::string NameOf(int kind) const {
    const char* name = kReuseKindButtons[factor_][kind];
    return name != nullptr ? name : "";
  }
  // Looks the component up on each call and dereferences both pointers unchecked.
  // OpenReuseWorksheet has tested them before the dialog exists; CancelClick tests them again for
  // itself.
  core::ComponentRecord& Component() const { return *core::curest->curcomponent; }
  void Fill() { (core::hooks().*kFillIns[factor_])(); }

  void KindClick(int kind) {
    // A value still being typed is committed first. Otherwise its command could follow the one for
    // the clicked kind, and the kind read on the next line would be out of date.
    ExitControl();
    SendLine(worksheets::ReuseChoiceLine(factor_, worksheets::ReadReuseSetting(Component(), factor_).kind, kind));
    // Needed even when no line was sent: the click has already moved the mark, and refilling makes
    // the controls follow the component again.
    Fill();
  }

  // Puts the saved setting back directly in the component, through the reader and writer bound to
  // factor_, and not by a reuse command. The GOTO line goes out only if RestoreSaved returns true;
  // the dialog closes either way.
  void CancelClick() {
    if (core::curest != nullptr && core::curest->curcomponent != nullptr &&
        worksheets::RestoreSaved(Component(), saved_, [this](const core::ComponentRecord& c) {
          return worksheets::ReadReuseSetting(c, factor_);
        }, [this](core::ComponentRecord& c, const worksheets::ReuseSetting& s) {
          worksheets::WriteReuseSetting(c, factor_, s);
        }, core::curest->needscalc)) {
      commands::DoCommand("GOTO .c");
    }
    reject();
  }

  int factor_;
  worksheets::ReuseSetting saved_;
};

}  // namespace

// Does nothing for a factor out of range or without a current component, because the tables and
// Component() rely on both.
void OpenReuseWorksheet(QWidget* owner, int factor) {
  if (factor < 0 || factor >= kReuseFactorCount || core::curest == nullptr || core::curest->curcomponent == nullptr) {
    return;
  }
  TReuseWorksheet dialog(owner, factor);
  // A reference to the slot, not a copy of the pointer, so the two assignments below change the
  // shared list of forms. The dialog is a local object: the slot must be cleared once RunModal
  // returns, or it would point to a destroyed dialog.
  QWidget*& open = Worksheets().ReuseForms[static_cast<size_t>(factor)];
  open = &dialog;
  platform::RunModal(dialog);
  open = nullptr;
}

}  // namespace ui
