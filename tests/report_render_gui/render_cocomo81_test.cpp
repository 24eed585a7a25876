// Every page report of the COCOMO 81 estimates, of one increment and of two,
// rendered to PNG and to a multi-page PDF by the render tool.
#include <gtest/gtest.h>

#include <string>

#include "report_render_gui/RenderChecks.h"

namespace {

class EveryPageReport : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPageReport, RendersToPngAndPdf) { render_checks::ExpectEveryPageReportRenders(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cocomo81, EveryPageReport, ::testing::Values("cocomo81_one", "cocomo81_two"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
