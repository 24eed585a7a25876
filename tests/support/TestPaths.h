#pragma once
// Where the suites find their fixtures and the programs they run. The build
// writes the values for its checkout into one generated file of the support
// library, so that no other compile depends on where the checkout is.
namespace test_paths {
extern const char* const kTestData;
extern const char* const kOtherWorkbooks;
extern const char* const kReplayTool;
extern const char* const kProgram;
extern const char* const kEditorProgram;
extern const char* const kRenderTool;
extern const char* const kCalibrateTool;
}  // namespace test_paths

#define PELMAR_TEST_DATA test_paths::kTestData
#define PELMAR_OTHER_WORKBOOKS test_paths::kOtherWorkbooks
#define PELMAR_REPLAY_TOOL test_paths::kReplayTool
#define PELMAR_PROGRAM test_paths::kProgram
#define TORMET_PROGRAM test_paths::kEditorProgram
#define PELMAR_RENDER_TOOL test_paths::kRenderTool
#define TORMET_CALIBRATE_TOOL test_paths::kCalibrateTool
