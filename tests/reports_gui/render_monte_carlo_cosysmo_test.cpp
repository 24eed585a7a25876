// Every page report of a COCOMO II estimate with Monte Carlo trials and of a
// COSYSMO estimate rendered to PNG and to a multi-page PDF by the render tool
// (the other estimates' reports are rendered by the report_render suites).
#include <gtest/gtest.h>

#include <string>

#include "report_render_gui/RenderChecks.h"

namespace {

class EveryPageReport : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPageReport, RendersToPngAndPdf) { render_checks::ExpectEveryPageReportRenders(GetParam()); }

INSTANTIATE_TEST_SUITE_P(MonteCarloAndCosysmo, EveryPageReport, ::testing::Values("cocomo2_mc", "cosysmo"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
