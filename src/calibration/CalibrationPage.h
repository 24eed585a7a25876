#pragma once
// The page "Equation Calibration" as data: the histories grid (two header
// lines, one row per history), which tag items the pop-up menu offers and
// the captions of its constant-only calibrate items. Filling the page first
// translates histories of another model kind ("Rosetta Stone").
#include <array>
#include <string>
#include <vector>

namespace calibration {

inline constexpr int kCalibrationGridColumns = 8;
using CalibrationGridRow = std::array<std::string, kCalibrationGridColumns>;

struct CalibrationPageData {
  CalibrationGridRow headerLine1;
  CalibrationGridRow headerLine2;
  std::vector<CalibrationGridRow> rows;  // row r: the r-th history
  bool tagAllEnabled = false;            // "Tag all Histories"
  bool modeTagItemsVisible = false;      // the three "Tag all <mode> Histories" items
  // Captions of the effort real-space, effort log-space, schedule real-space
  // and schedule log-space items.
  std::array<std::string, 4> constantItemCaptions;
};

// Makes sure the list holds a history, translates histories of another kind
// (not under COSYSMO models) and computes the page.
CalibrationPageData FillCalibrationPage();

// Gives every history whose model kind differs from the current model's the
// kind, with its mode or scale-factor ratings translated; each translated
// history is marked modified (not an untouched default history) and one
// information box names the model. True when one was translated.
bool RosettaStoneTranslate();

struct HistoryRecord;
// The history shown in grid row `row` (1 for the first history) when the
// row's name cell, without its modified marker, holds that history's name;
// none otherwise.
HistoryRecord* HistoryAtGridRow(int row, const std::string& nameCell);

}  // namespace calibration
