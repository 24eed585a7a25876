#pragma once
// The notebook pages of the main window: the model display and the layout
// that follows the model kind, the cost-driver rows and the EAF, the fill-ins
// of sizes, reuse, REVL, maintenance, function points, costs and rates,
// filters, scale factors, start points, breakage and schedule, and the
// increment phasing picture. InstallPageFillIns makes the controls these
// write, installs them as the core's hooks and sets the window's steps; it
// runs once at the window's start-up.
#include <array>
#include <string>

class QWidget;

namespace ui {

class TMainPelmarForm;

void InstallPageFillIns(TMainPelmarForm& form);
// The Sizing page's grid: its layout step, its fill-in and its selector.
void InstallSizingGrid(TMainPelmarForm& form);

// The model's labels; with adapt also every layout step of the model kind.
void FillInDatabase(bool adapt);
void ColorTotalsPanels();
void LayoutModelPage();
void FillInDriverGroupTitles();
void ShowIncrementControls();
void LayoutSizeSummary();
void LayoutREVLPage();
void FillInRatesText();

// Cost-driver rows and the effort adjustment factor in the status bar.
void SetDriverGridPositions();
void LayoutDriverRows();
void FillInDriverRating(int slot);
void FillInEAF();
// The grid row (1..10) and column (1..3) positions in pixels.
int DriverGridY(int row);
int DriverGridX(int column);
// The label text of a driver set by a rating (0..6) or by a value.
std::string DriverRatingText(bool rated, int rating, float multiplier, float value);

// Size, reuse, REVL and maintenance.
void FillInSize();
void FillInIncrement();
void FillInMaintenancePage();

// Function points and the worksheets that follow them.
void FillInFunctionPoints();
void FillInAdaForm();
void FillInAPMLabels();

// Costs and rates.
void FillInPhaseCost(int phase);
void FillInLaborRates();
// The top of the Costs page row of phase p among the enabled phases.
int CostRowTop(int position, int enabledCount);

// Filters, scale factors, start points, breakage and schedule.
void FillInFilterPage();
void FillInScaleFactor(int factor);  // 0 PREC ... 4 PMAT
void FillInStartPointButtons();
void FillInBreakageGrid();
void FillInSchedulePage();
int ScaleRatingToItemIndex(int rating);
std::string AddTopLevelHintNote(const std::string& hint);
std::string RemoveTopLevelHintNote(const std::string& hint);

// The increment phasing picture.
void DrawPhasing();
void SavePhasing();
void ResetPhasing();
void PhasingClick(int x, int y);

// The worksheets that the fill-ins refresh while they are open: none until
// the worksheet windows exist. Each is found by the names of its controls.
struct OpenWorksheets {
  QWidget* FPAdjustForm = nullptr;
  QWidget* DSIperFPForm = nullptr;
  QWidget* AdaForm = nullptr;
  // AA, SU, MNSU, UNFM, MNUNFM.
  std::array<QWidget*, 5> ReuseForms{};
};
OpenWorksheets& Worksheets();

}  // namespace ui
