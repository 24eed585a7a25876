#pragma once
// The "Adaptation" and "Maintenance" pages as data: the defaults with which
// the estimation program starts the reuse and maintenance parameters of a
// new component. AA, SU, UNFM, MN SU and MN UNFM each hold a setting byte
// (a rating, "user" or "use the development setting") and a user value,
// which its cell shows and edits only while the setting is "user".
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

enum class DefaultsPage { Adaptation, Maintenance };
enum class DefaultsGroup { Assessment, Understanding, Unfamiliarity, MnUnderstanding, MnUnfamiliarity };

// Setting bytes with a meaning of their own.
inline constexpr int kUseDevelopmentSetting = 1;
inline constexpr int kUserSetting = 2;

// One radio button of a group: its name, caption and the setting it stands
// for (a rating byte, kUserSetting or kUseDevelopmentSetting).
struct DefaultsButton {
  const char* name;
  const char* caption;
  int setting;
};
struct DefaultsGroupEntry {
  DefaultsGroup group;
  DefaultsPage page;
  const char* name;   // the group box's object name
  const char* title;  // as stored ("&&" for an ampersand)
  std::vector<DefaultsButton> buttons;
};
const std::vector<DefaultsGroupEntry>& DefaultsGroups();
int DefaultsHelpContext(DefaultsPage page);

// The setters the buttons call: "User:" sends the parameter's current user
// value (which makes the setting "user"), any other button its setting.
void SetAssessmentDefault(int choice);
void SetUnderstandingDefault(int choice);
void SetUnfamiliarityDefault(int choice);
void SetMaintenanceUnderstanding(int choice);
void SetMaintenanceUnfamiliarity(int choice);
void SetDefaultsGroup(DefaultsGroup group, int choice);
// The model's setting byte of the group.
int DefaultsSetting(DefaultsGroup group);

// The page's cells: user values in row 1, plain values in row 2.
std::vector<CellSetup> DefaultsCells(DefaultsPage page);
// A user-value cell is enabled only while its setting is "user"; otherwise
// it shows a single blank.
bool DefaultsCellEnabled(DefaultsPage page, int row, int column);
std::string DefaultsCellText(DefaultsPage page, int row, int column);

}  // namespace editor
