/*
 * Presents the reuse and maintenance defaults of the current model as radio groups and value
 * cells, and turns the user's choices into commands. Two tables drive it: one gives the fields and
 * commands of each group, the other the cells of each page. The functions look up the current
 * model afresh and only read it; a choice is sent as command text instead of being stored here. A
 * group's setting byte links the two halves, since it decides whether the user-value cell in row 1
 * is enabled and shows its number.
 */
#include "editor/AdaptationDefaultsPage.h"

#include "core/NumberText.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

using enum DefaultsGroup;
using models::ModelRecord;

constexpr const char* kRatingHint = "Select the default setting for the Pelmar user";

// Where a group keeps its values and the commands that set them.
struct GroupFields {
  // Member pointers let the same code serve all five groups. Exactly one of intValue and realValue
  // is set for a group, and the code that formats the value relies on that.
  uint8_t ModelRecord::* setting;
  int16_t ModelRecord::* intValue;  // null for the unfamiliarities
  float ModelRecord::* realValue;
  const char* settingCommand;
  const char* valueCommand;
};

GroupFields FieldsOf(DefaultsGroup group) {
  // MnUnfamiliarity leaves the switch and is answered by the return after it, so that every path
  // gives a result.
  switch (group) {
    case Assessment: return {&ModelRecord::AaSetting, &ModelRecord::AaValue, nullptr, "65 ", "66 "};
    case Understanding: return {&ModelRecord::SuSetting, &ModelRecord::SuValue, nullptr, "67 ", "68 "};
    case Unfamiliarity: return {&ModelRecord::UnfmSetting, nullptr, &ModelRecord::UnfmValue, "69 ", "70 "};
    case MnUnderstanding: return {&ModelRecord::MnSuSetting, &ModelRecord::MnSuValue, nullptr, "73 ", "74 "};
    case MnUnfamiliarity: break;
  }
  return {&ModelRecord::MnUnfmSetting, nullptr, &ModelRecord::MnUnfmValue, "75 ", "76 "};
}

// Whole numbers are formatted to a width of 3, fractions to 4 with two decimals, the same as the
// maxLength of their cells.
std::string UserValueText(const ModelRecord& m, const GroupFields& f) {
  return f.intValue != nullptr ? core::FormatInt(m.*f.intValue, 3) : core::FormatReal(4, 2, m.*f.realValue);
}

// A plain value cell: its value field, command and hint.
struct PlainCell {
  int row;
  int column;
  int left;
  int top;
  int maxLength;
  const char* command;
  const char* hint;
  // Row 2 cells carry Assessment only to fill the field: both the enabling and the text deal with
  // row 2 without reading the group.
  DefaultsGroup group;  // for the user-value cells of row 1
};

const std::vector<PlainCell>& CellTable(DefaultsPage page) {
  // Built once and not changed afterwards, so the pointers FindCell returns into these tables stay
  // valid.
  static const std::vector<PlainCell> kAdaptation = {
      {1, 1, 130, 294, 3, "66 ", "Set the default Assessment & Assimilation to a value between 0 and 99", Assessment},
      {1, 2, 330, 294, 3, "68 ", "Set the default Software Understanding to a value between 0 an 99", Understanding},
      {1, 3, 530, 294, 4, "70 ", "Set the default Programmer Unfamiliarity to a value between 0.0 and 1.0",
       Unfamiliarity},
      {2, 1, 110, 364, 3, "11 ", "Set the default Percent Design Modified", Assessment},
      {2, 2, 220, 364, 3, "12 ", "Set the default Percent Code Modified", Assessment},
      {2, 3, 330, 364, 3, "13 ", "Set the default Percent Integration Required", Assessment},
      {2, 4, 440, 364, 1, "14 ", "Set the default Conversion Planning Increment", Assessment},
      {2, 5, 550, 364, 3, "71 ", "Set the default Percent Breakage", Assessment}};
  static const std::vector<PlainCell> kMaintenance = {
      {1, 1, 215, 309, 3, "74 ", "Set the default Maintenance Software Understanding to a value between 0 and 99",
       MnUnderstanding},
      {1, 2, 420, 309, 4, "76 ", "Set the default Maintenance Software Unfamiliarity to a value between 0.0 and 1.0",
       MnUnfamiliarity},
      {2, 1, 215, 364, 3, "6 ", "Set the default Percentage Annual Change Traffic to a value between 0 and 999",
       Assessment},
      {2, 2, 420, 364, 3, "72 ", "Set the default Annual Maintenance Change Traffic to a value between 0 and 999",
       Assessment}};
  return page == DefaultsPage::Adaptation ? kAdaptation : kMaintenance;
}

const PlainCell* FindCell(DefaultsPage page, int row, int column) {
  for (const PlainCell& c : CellTable(page))
    if (c.row == row && c.column == column) return &c;
  // Null for a position the page does not have; callers test for it before using the cell.
  return nullptr;
}

// The value of a row-2 cell: DM CM IM CPI REVL, or PACT AMCF.
std::string PlainValueText(const ModelRecord& m, DefaultsPage page, int column) {
  if (page == DefaultsPage::Maintenance) return core::FormatInt(column == 1 ? m.Pact : m.Amcf, 3);
  // The array is not in column order: column 1 reads element 1 and column 2 element 0. Swapping
  // them would show each percentage under the other's cell.
  switch (column) {
    case 1: return core::FormatInt(m.AdaptPercent[1], 3);
    case 2: return core::FormatInt(m.AdaptPercent[0], 3);
    case 3: return core::FormatInt(m.AdaptPercent[2], 3);
    case 4: return core::FormatInt(m.Cpi, 1);
    // Takes column 5, the last one; DefaultsCellText has already turned away columns that are not
    // in the table.
    default: return core::FormatInt(m.Brak, 3);
  }
}

}  // namespace

const std::vector<DefaultsGroupEntry>& DefaultsGroups() {
  // Ratings start at 3 or above because 1 and 2 are the two special settings. Only the maintenance
  // groups offer the development setting. The numbers are sent as they stand in the setting
  // command, so a change here changes what the model is told.
  static const std::vector<DefaultsGroupEntry> kGroups = {
      {Assessment, DefaultsPage::Adaptation, "AA_GroupBox", "Assessment && Assimilation",
       {{"AA_1_RB", "None Required", 3}, {"AA_2_RB", "Basic", 4}, {"AA_3_RB", "Some", 5},
        {"AA_4_RB", "Considerable", 6}, {"AA_5_RB", "Extensive", 7}, {"AA_U_RB", "User:", kUserSetting}}},
      {Understanding, DefaultsPage::Adaptation, "SU_GroupBox", "SW Understanding",
       {{"SU_1_RB", "Very High", 4}, {"SU_2_RB", "High", 5}, {"SU_3_RB", "Nominal", 6}, {"SU_4_RB", "Low", 7},
        {"SU_5_RB", "Very Low:", 8}, {"SU_U_RB", "User:", kUserSetting}}},
      {Unfamiliarity, DefaultsPage::Adaptation, "UN_GroupBox", "Unfamiliarity",
       {{"UN_1_RB", "Completely familiar", 3}, {"UN_2_RB", "Mostly familiar", 4}, {"UN_3_RB", "Somewhat familiar", 5},
        {"UN_4_RB", "Considerably familiar", 6}, {"UN_5_RB", "Mostly unfamiliar", 7},
        {"UN_6_RB", "Completely unfamiliar", 8}, {"UN_U_RB", "User:", kUserSetting}}},
      {MnUnderstanding, DefaultsPage::Maintenance, "MNSU_GroupBox", "MN SW Understanding",
       {{"MNSU_1_RB", "Very High", 4}, {"MNSU_2_RB", "High", 5}, {"MNSU_3_RB", "Nominal", 6},
        {"MNSU_4_RB", "Low", 7}, {"MNSU_5_RB", "Very Low:", 8}, {"MNSU_U_RB", "User:", kUserSetting},
        {"MNSU_D_RB", "Use Development Setting", kUseDevelopmentSetting}}},
      {MnUnfamiliarity, DefaultsPage::Maintenance, "MNUN_GroupBox", "MN Unfamiliarity",
       {{"MNUN_1_RB", "Completely familiar", 3}, {"MNUN_2_RB", "Mostly familiar", 4},
        {"MNUN_3_RB", "Somewhat familiar", 5}, {"MNUN_4_RB", "Considerably familiar", 6},
        {"MNUN_5_RB", "Mostly unfamiliar", 7}, {"MNUN_6_RB", "Completely unfamiliar", 8},
        {"MNUN_U_RB", "User:", kUserSetting}, {"MNUN_D_RB", "Use Development Setting", kUseDevelopmentSetting}}},
  };
  return kGroups;
}

int DefaultsHelpContext(DefaultsPage page) { return page == DefaultsPage::Adaptation ? 600100 : 600200; }

void SetDefaultsGroup(DefaultsGroup group, int choice) {
  const ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  const GroupFields f = FieldsOf(group);
  // For Assessment, a choice of 4 sends "65 4", while "User:" sends "66 " and the value now in the
  // record. Resending that value selects the user setting without altering the number. The choice
  // is not checked against the group's buttons, so callers must pass one of their settings.
  if (choice == kUserSetting) modelfiles::TormetCommand(f.valueCommand + UserValueText(*m, f));
  else modelfiles::TormetCommand(f.settingCommand + core::FormatInt(choice, 1));
}

// One setter for each group, so that a button handler needs to pass only the choice.
void SetAssessmentDefault(int choice) { SetDefaultsGroup(Assessment, choice); }
void SetUnderstandingDefault(int choice) { SetDefaultsGroup(Understanding, choice); }
void SetUnfamiliarityDefault(int choice) { SetDefaultsGroup(Unfamiliarity, choice); }
void SetMaintenanceUnderstanding(int choice) { SetDefaultsGroup(MnUnderstanding, choice); }
void SetMaintenanceUnfamiliarity(int choice) { SetDefaultsGroup(MnUnfamiliarity, choice); }

int DefaultsSetting(DefaultsGroup group) {
  const ModelRecord* m = modelfiles::CurrentModel();
  // Without a model the answer is 0, which no button stands for, so no button matches. The member
  // access on FieldsOf's result binds tighter than ->*, so the pointer is fetched first and then
  // applied to the model.
  return m == nullptr ? 0 : m->*FieldsOf(group).setting;
}

std::vector<CellSetup> DefaultsCells(DefaultsPage page) {
  std::vector<CellSetup> cells;
  for (const PlainCell& c : CellTable(page)) {
    // A maxLength of 4 marks the fractional cells; in the tables only the two unfamiliarity values
    // have it. A whole-number cell given that length would get the wrong picture.
    const bool real = c.maxLength == 4;
    // The width allows 8 for each character and 8 more, so a four-character cell is 40 wide. Each
    // cell names itself as the one above and below, so moving up or down stays where it is.
    cells.push_back({.row = c.row, .column = c.column, .command = c.command, .picture = real ? "X.XX" : "I",
                     .maxLength = c.maxLength, .hint = c.hint, .left = c.left, .top = c.top,
                     .width = 8 * c.maxLength + 8, .helpContext = DefaultsHelpContext(page),
                     .enabled = DefaultsCellEnabled(page, c.row, c.column), .above = {c.row, c.column},
                     .below = {c.row, c.column}});
  }
  return cells;
}

bool DefaultsCellEnabled(DefaultsPage page, int row, int column) {
  const PlainCell* c = FindCell(page, row, column);
  // This test comes first because the next line reads the cell's group. It also disables every
  // cell while there is no model.
  if (c == nullptr || modelfiles::CurrentModel() == nullptr) return false;
  // Row 2 does not depend on a setting, so its cells are enabled as soon as there is a model.
  return row != 1 || DefaultsSetting(c->group) == kUserSetting;
}

std::string DefaultsCellText(DefaultsPage page, int row, int column) {
  const ModelRecord* m = modelfiles::CurrentModel();
  const PlainCell* c = FindCell(page, row, column);
  if (m == nullptr || c == nullptr) return {};
  if (row == 2) return PlainValueText(*m, page, column);
  // Only row 1 gets this far, since the tables have no rows but 1 and 2. The blank hides a stored
  // user value that is not in force; the value stays in the record and is shown again once "User:"
  // is chosen.
  return DefaultsCellEnabled(page, row, column) ? UserValueText(*m, FieldsOf(c->group)) : " ";
}

}  // namespace editor
