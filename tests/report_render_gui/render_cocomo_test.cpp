// Every page report of the COCOMO 81 estimates (one increment and two) and of
// a Monte Carlo COCOMO II estimate rendered to PNG and to a multi-page PDF by
// the render tool.
#include <gtest/gtest.h>

#include <string>

#include "report_render_gui/RenderChecks.h"

namespace {

class EveryPageReport : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPageReport, RendersToPngAndPdf) { render_checks::ExpectEveryPageReportRenders(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cocomo81AndMonteCarlo, EveryPageReport, ::testing::Values("cocomo81_one", "cocomo81_two", "cocomo2_mc"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
