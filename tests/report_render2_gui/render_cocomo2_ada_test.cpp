// Every page report of a COCOMO II estimate and of an Ada COCOMO estimate
// rendered to PNG and to a multi-page PDF by the render tool.
#include <gtest/gtest.h>

#include <string>

#include "report_render_gui/RenderChecks.h"

namespace {

class EveryPageReport : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPageReport, RendersToPngAndPdf) { render_checks::ExpectEveryPageReportRenders(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CocomoIIAndAda, EveryPageReport, ::testing::Values("cocomo2", "ada"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
