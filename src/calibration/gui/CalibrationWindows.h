#pragma once
// Tormet's histories and calibration windows and the commands of their menus.
// One entry point puts the calibration page into the main window's page host
// and creates the results window and the history editor; the history and
// calibration menu items of the main window call the plain functions below.
class QWidget;

namespace calibration::gui {

class TCalibrationPage;
class TCalResultsForm;
class THistoryEditForm;

// Creates the page inside `pageHost` (the "Equation Calibration" page), the
// results window and the history editor owned by `mainWindow`, and installs
// the hooks through which the histories refill them. Edit fields commit
// through the installed program profile's commit. Installing again replaces
// the windows.
void InstallCalibrationWindows(QWidget* pageHost, QWidget* mainWindow);
// Deletes the windows and puts the hooks back to their defaults (tests).
void RemoveCalibrationWindows();

TCalibrationPage* CalibrationPage();
TCalResultsForm* CalResultsForm();
THistoryEditForm* HistoryEditForm();

// Refill the page and the history editor (nothing before installation).
void ShowCalibrationPage();
void FillHistoryEditForm();
// Shows the history editor (a double click on the grid).
void ShowHistoryEditor();

// The histories grid's pop-up menu and the File menu's history items. Each
// first commits the edit in progress.
void CreateHistory1Click();
void DeleteHistory1Click();
void DeleteAllUntaggedHistories1Click();
void TagHistory1Click();
void TagAllClick();
void UnTagallClick();
void TagOrganicClick();
void TagSemidetachedClick();
void TagEmbeddedClick();
// Runs calibration method 1..6 and shows the results window on its
// equation; data the method cannot use gives the "Bad data" box and no window.
void CalibrateClick(int method);
void ImportPelmarEstimate1Click();
void OpenHistory1Click();
void SaveHistoryAs1Click();
void SaveAllHistoriesAs1Click();

}  // namespace calibration::gui
