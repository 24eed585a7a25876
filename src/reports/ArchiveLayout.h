#pragma once
// What the pages of the Archive report share: the column layout taken from
// the header's geometry, the running y, the effort decimals, the phase
// column sets and the boxed-section convention.
#include <array>
#include <string>

#include "core/Component.h"
#include "reports/PageMachinery.h"

namespace reports {

struct ArchiveLayout {
  int W = 0, M = 0, G = 0, LH = 0, P = 0;
  int Y = 0;          // top of the next text line
  int titleRule = 0;  // the y of the rule under the last section title
  int decimals = 1;   // effort decimals
  int n = 1;          // development columns
  int last = 5;       // the phase of the last development column
  bool tx = false;    // the taxation phase is enabled
  bool mn = false;    // the maintenance phase is enabled
  std::array<int8_t, 8> columns{};  // [1..n] phase of column k
  // By phase 0..7: the column sets.
  std::array<int, 8> edge{}, A{}, B0{}, B{}, C{}, D0{}, D1{};
  int DM = 0, Q = 0, half = 0;

  // M + trunc(f x P).
  int X(double f) const;
  // trunc(f x P).
  int Wf(double f) const;
};
extern ArchiveLayout Archive;

// Sets the layout from the geometry of the header just drawn.
void SetArchiveLayout(int headerBottom);

// The section convention: Y advanced by the lead, the title centred under
// the section's top and ruled off; answers the top.
int ArchiveSectionStart(platform::Canvas& canvas, int lead, const std::string& title);
// A rule under the row at Y, and Y to the next row after it.
void ArchiveRule(platform::Canvas& canvas);
// Y to the line after the last row and the box from the top down to 3G/2
// below it.
void ArchiveSectionEnd(platform::Canvas& canvas, int top);
// A box from (x1, top) to (x2, bottom).
void ArchiveBox(platform::Canvas& canvas, int x1, int top, int x2, int bottom);

// "RQ+PD+..." of phases 1..c.
std::string JoinedPhaseCodes(int c);

// The Archive page routine (not for COSYSMO estimates): pages 1 to 4 about
// the estimate, then a sizing and a drivers page for every component in
// pre-order; a page beyond the last draws the last.
void DrawArchivePage(platform::Canvas& canvas, const PageRequest& request, PageResult& result);  // 8
// 4 + 2 x the listed components.
int16_t ArchivePageCount();
// None for pages 1 to 4, else the listed component (page - 3) div 2.
core::ComponentRecord* ArchivePageComponent(int page);

// The page bodies.
void DrawArchivePage1(platform::Canvas& canvas);
void DrawArchivePage2(platform::Canvas& canvas);
void DrawArchivePage3(platform::Canvas& canvas);
void DrawArchivePage4(platform::Canvas& canvas);
void DrawArchiveComponentSizing(platform::Canvas& canvas, core::ComponentRecord* component);
void DrawArchiveComponentDrivers(platform::Canvas& canvas, core::ComponentRecord* component);

}  // namespace reports
