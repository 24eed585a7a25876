/*
 * Maps the name of a main-window control to the worksheet dialog it opens, and hooks that mapping
 * and the two list refreshes into the main window and the core.
 */
#include "ui/worksheets/Worksheets.h"

#include <functional>
#include <map>

#include "core/Hooks.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainPelmarForm.h"

namespace ui {

void ShowWorksheet(QWidget* owner, const std::string& control) {
  static const std::map<std::string, std::function<void(QWidget*)>> openers{
      {"AAButton", [](QWidget* o) { OpenReuseWorksheet(o, 0); }},
      {"SUButton", [](QWidget* o) { OpenReuseWorksheet(o, 1); }},
      {"SUMNButton", [](QWidget* o) { OpenReuseWorksheet(o, 2); }},
      {"UNFMButton", [](QWidget* o) { OpenReuseWorksheet(o, 3); }},
      {"MNUNFMButton", [](QWidget* o) { OpenReuseWorksheet(o, 4); }},
      {"FPAdjust", OpenFPAdjustWorksheet},
      {"DSIperFPButton", OpenDSIperFPWorksheet},
      {"APMButton", OpenAdaWorksheet},
      {"UseWorksheet", OpenLaborDistributionWorksheet},
  };
  // A name that is not in the table opens nothing and reports nothing.
  if (auto found = openers.find(control); found != openers.end()) found->second(owner);
}

void InstallWorksheets() {
  MainMenuSeams& seams = menuSeams();
  // A seam that is already set stays as it is; the two core hooks below are overwritten on each
  // call.
  if (!seams.OpenWorksheet) {
    seams.OpenWorksheet = [](const std::string& control) { ShowWorksheet(MainPelmarForm, control); };
  }
  core::hooks().RefreshFPAdjustCombos = RefreshFPAdjustCombos;
  core::hooks().RefreshLanguageList = RefreshLanguageList;
}

}  // namespace ui
