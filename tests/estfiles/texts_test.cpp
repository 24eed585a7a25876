// Every text that a command accepts reads back from the estimate file whole:
// names, comments and the model file's path at the longest lengths a command
// takes, with and without blanks; one character more is refused when typed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"

namespace {

using namespace estfiles_test;

// A text of the length that begins with a letter (names must), with one blank
// in its middle or none.
std::string TextOf(size_t length, bool blank) {
  std::string text = std::string("N").append(length - 1, 'n');
  if (blank) text[length / 2] = ' ';
  return text;
}

// The text as a command argument: bare when it has no blank, else quoted.
std::string Argument(const std::string& text) {
  return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

struct TextKind {
  const char* what;
  std::vector<std::string> before;  // lines that set the scene
  const char* command;
  std::function<std::string()> stored;  // the text as the estimate holds it after reading
};

const core::ComponentRecord& Child() { return *core::curest->topcomponent->firstchild; }

const std::vector<TextKind>& Kinds() {
  static const std::vector<TextKind> kinds = {
      {"estimate name", {}, "estname", [] { return core::curest->name.str(); }},
      {"estimate comment", {}, "estcomment", [] { return core::curest->comment.str(); }},
      {"top component name", {}, "rename", [] { return core::curest->topcomponent->name.str(); }},
      {"component comment", {}, "comment", [] { return core::curest->topcomponent->comment.str(); }},
      // The child's lines name its parent ("goto"), so both names are long.
      {"subcomponent name", {"rename \"" + std::string(255, 'P') + "\""}, "subcomp",
       [] { return Child().name.str(); }},
  };
  return kinds;
}

class TextTest : public StartedProgram {
 protected:
  void SaveAndReadBack() {
    ASSERT_EQ(Run("save \"" + PathOf("t.pmt") + "\""), -1);
    Restart();
    commands::ReadTextEstimateFile(PathOf("t.pmt"));
    ASSERT_EQ(core::LastError, -1);
  }
};

TEST_F(TextTest, TextsAtTheLimitsReadBack) {
  for (const TextKind& kind : Kinds()) {
    for (size_t length : {250u, 253u, 254u, 255u}) {
      for (bool blank : {false, true}) {
        SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(length) + (blank ? " with a blank" : ""));
        Restart();
        std::string text = TextOf(length, blank);
        ASSERT_EQ(RunAll(kind.before), -1);
        ASSERT_EQ(Run(std::string(kind.command) + " " + Argument(text)), -1);
        ASSERT_EQ(kind.stored(), text);
        SaveAndReadBack();
        EXPECT_EQ(kind.stored(), text);
      }
    }
  }
}

// A text one character longer than a command takes is refused as it is
// typed, so that nothing is held that a file could not carry.
TEST_F(TextTest, OneCharacterMoreIsRefusedAtEntry) {
  for (const TextKind& kind : Kinds()) {
    for (bool blank : {false, true}) {
      SCOPED_TRACE(std::string(kind.what) + (blank ? " with a blank" : ""));
      Restart();
      ASSERT_EQ(RunAll(kind.before), -1);
      EXPECT_EQ(Run(std::string(kind.command) + " " + Argument(TextOf(256, blank))), 2);
    }
  }
}

// The model line carries the model file's path, which may be as long as the
// file name field holds.
TEST_F(TextTest, ModelPathsAtTheLimitsReadBack) {
  models::ModelRecord model = *models::FindModelByName("COCOMO_II.2000_Waterfall");
  core::PadCopy("Far Away Model", model.ShortName);
  for (size_t length : {253u, 254u, 255u}) {
    for (bool blank : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (blank ? " with a blank" : ""));
      Restart();
      std::string path = PathOf("");
      std::string name = TextOf(length - path.size() - 4, blank) + ".mdl";
      path += name;
      ASSERT_EQ(path.size(), length);
      modelfiles::SetCurrentModel(&model);
      ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
      modelfiles::SetCurrentModel(nullptr);
      ASSERT_EQ(Run("dbload " + Argument(path)), -1);
      SaveAndReadBack();
      EXPECT_EQ(core::TrimTrailing(core::curest->modelfilename.str()), path);
    }
  }
}

}  // namespace
