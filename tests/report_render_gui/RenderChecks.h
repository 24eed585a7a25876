#pragma once
// Every page report of an estimate fixture rendered by the render tool, a
// separate program started on the fixture as the estimation program starts
// on a file named at its start: a PNG of page 1 and a PDF of all pages whose
// text holds the report's title and heading. Each run starts the tool once
// for every report code, so the fixtures are shared among the render suites
// and reports_gui, none of which then runs near its time limit.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

#include "commands/ReportCodes.h"
#include "reports/ReportToCanvas.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace render_checks {

// Blanks collapsed: the PDF's text keeps words, not the width of gaps.
inline std::string Words(const std::string& text) {
  std::string words;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (words.empty() || words.back() == ' ')) continue;
    words += blank ? ' ' : c;
  }
  return words;
}

// The heading a page report shows below its header, where it has one.
inline std::string Heading(int code, bool cosysmo) {
  switch (code) {
    case 64: return cosysmo ? "COSYSMO Estimating Equations" : "COCOMO Estimating Equations";
    case 100: return "For adapted components, Size Maintained = New Lines + Adapted Lines";
    case 131: return "Cost per Component (K$)";
    case 132: return "Effort per Component (Person-Months)";
    case 136: return "Probability";
    case 151: return "Developed Size is used in the estimating equations.";
    default: return "";
  }
}

// Every page report of the fixture (a command file under tests/data/reports)
// rendered to a PNG 632 pixels wide and to a PDF that holds its title and
// heading.
inline void ExpectEveryPageReportRenders(const std::string& fixture) {
  const test_support::TempDir folder("pelmar_reports_gui_");
  const std::filesystem::path& dir = folder.Path();
  int count = 0;
  const int* codes = reports::PageReportCodes(count);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    const int code = codes[i];
    std::string input = std::string(PELMAR_TEST_DATA) + "/reports/" + fixture + ".cmd";
    std::string prefix = (dir / (fixture + "_" + std::to_string(code))).string();
    test_support::ProgramRun run =
        test_support::RunProgram(PELMAR_RENDER_TOOL, {input, std::to_string(code), "1", prefix}, prefix + ".err");
    ASSERT_EQ(run.status, 0) << fixture << " " << code << run.err;
    QImage png(QString::fromStdString(prefix + ".png"));
    EXPECT_EQ(png.width(), 632);
    test_support::ProgramRun text =
        test_support::RunProgram("/usr/bin/pdftotext", {prefix + ".pdf", "-"}, prefix + ".err2");
    ASSERT_EQ(text.status, 0);
    std::string title = commands::ReportTitle(code);
    EXPECT_NE(text.out.find(title), std::string::npos) << fixture << " " << title;
    std::string heading = Heading(code, fixture == "cosysmo");
    EXPECT_NE(Words(text.out).find(heading), std::string::npos) << fixture << " " << heading;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace render_checks
