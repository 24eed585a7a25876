#pragma once
// Automatic estimation in the main window: the switch (tool button and File
// menu item), the refresh after every command or display change, the totals
// panel with its four layouts, and the status bar's five panels.
#include <QColor>
#include <QString>
#include <array>
#include <string>

namespace ui {

class TMainPelmarForm;

// Builds the panel's labels, the status-bar panels and the switch; installs
// the refresh and switch hooks.
void InstallAutomaticEstimation(TMainPelmarForm& form);
// The refresh and switch hooks alone: the panel, then the report windows and
// the live sheets only when the panel was refreshed. Installed again once the
// report windows and the export have added theirs, which it replaces.
void InstallRefreshHooks();

// Nothing while a file is read or imported; otherwise ShowTotals under the
// hourglass, then the report windows and the live sheets when it refreshed.
void AutoEstimate();
// The same even while a file is read.
void ForceAutoEstimate();
// Lays out the panel, recalculates the current estimate when it needs it (with
// automatic estimation on) and fills the panel and the status bar. True when
// the panel was refreshed.
bool ShowTotals();
// Rows, columns and captions of the panel for the current model.
void LayoutTotalsPanel();

// The switch's handlers.
void AutoCalcButtonClick();
void MenuAutomaticEstimationClick();

// Grey when the button face and the grey text of the palette are one colour.
QColor DisabledTextColor();
// The totals panel and the tab row are painted as tool tips are, on the
// scheme's tool-tip ground with its tool-tip text colour (the panel's texts
// grey while automatic estimation is off); again after the scheme changes,
// since the window's colouring gives every text the window's text colour.
void ColorTotalsLikeToolTips();

// Status-bar panels 0..4: totals, component, EAF, level, parent.
inline constexpr int kStatusPanels = 5;
inline constexpr std::array<int, kStatusPanels> kStatusWidths = {250, 200, 90, 70, 100};
// The panels' widths on a bar of that width, given the width each one's text
// needs: each at least its own width and wide enough for its text; when the
// bar is too narrow for that, the panels with room to spare give it up, from
// the last one back, and the last panel fills what is left.
std::array<int, kStatusPanels> StatusPanelWidths(const std::array<int, kStatusPanels>& needed, int barWidth);
// The same where a panel's text may give way down to `least` (a name in it
// elided): when the bar is still too narrow once the room to spare is given
// up, the widest of those panels give it, each down to its least, so that
// the panels of whole texts (the EAF, the level) keep their width.
std::array<int, kStatusPanels> StatusPanelWidths(const std::array<int, kStatusPanels>& needed,
                                                 const std::array<int, kStatusPanels>& least, int barWidth);
// Sets the panel's text and widens the panels to fit their texts. The bytes
// of the text from `nameAt`, `nameLength` of them, are a name: the part that
// is elided when the bar is too narrow for every text whole.
void SetStatusPanel(int panel, const std::string& text, std::size_t nameAt = 0, std::size_t nameLength = 0);
QString StatusPanelText(int panel);

}  // namespace ui
