/*
 * Checks which results stand for a button set's default and cancel choices, that scripted boxes
 * use up their answers before taking that default, and how a request becomes a log line. The
 * installed boxes are state behind Messages() that outlasts a test, so the test that swaps them
 * resets them.
 */
#include <gtest/gtest.h>

#include "platform/MessageBoxes.h"
#include "platform/ScriptedMessageBoxes.h"

namespace {

using namespace platform;

TEST(Buttons, DefaultAndCancelButtons) {
  struct Case {
    uint16_t buttons;
    int16_t defaultResult;
    // mrNone where no button of the set can stand for cancelling: Yes and No give mrNo, but Abort,
    // Retry and Ignore give mrNone.
    int16_t cancelResult;
  } cases[] = {
      {mbOK, mrOk, mrOk},
      {mbOK | mbCancel, mrOk, mrCancel},
      {mbYes | mbNo, mrYes, mrNo},
      {mbYes | mbNo | mbCancel, mrYes, mrCancel},
      {mbAbort | mbRetry | mbIgnore, mrRetry, mrNone},
      {mbIgnore, mrIgnore, mrNone},
      {mbCancel, mrCancel, mrCancel},
      {mbHelp, mrNone, mrNone},
      {0, mrNone, mrNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultButtonResult(c.buttons), c.defaultResult) << c.buttons;
    EXPECT_EQ(CancelButtonResult(c.buttons), c.cancelResult) << c.buttons;
  }
}

TEST(ScriptedMessageBoxes, AnswersInOrderThenTakesTheDefault) {
  ScriptedMessageBoxes boxes;
  boxes.Answer(mrCancel);
  boxes.Answer(mrNo);
  MessageRequest request{"question", DialogType::Confirmation, mbYes | mbNo | mbCancel, "", "", ""};
  EXPECT_EQ(boxes.Show(request), mrCancel);
  EXPECT_EQ(boxes.Show(request), mrNo);
  // Both answers are used up, so the set's default, Yes, comes back; this box is recorded too.
  EXPECT_EQ(boxes.Show(request), mrYes);
  EXPECT_EQ(boxes.Shown().size(), 3u);
}

TEST(ScopedMessageBoxes, PutsThePreviousBoxesBack) {
  ScriptedMessageBoxes outer, inner;
  InstallMessageBoxes(&outer);
  {
    ScopedMessageBoxes scope(inner);
    EXPECT_EQ(&Messages(), &inner);
  }
  EXPECT_EQ(&Messages(), &outer);
  // The installed pointer must not outlive outer, a local.
  InstallMessageBoxes(nullptr);
}

TEST(DescribeForLog, PutsTheBoxOnOneLine) {
  MessageRequest request{"line one\r\nline two\rthree\nfour", DialogType::Warning, mbOK, "", "", ""};
  // "\r\n" counts as one break, so it gives one bar, as a lone "\r" or "\n" does.
  EXPECT_EQ(DescribeForLog(request), "[Warning] line one | line two | three | four");
  request.type = DialogType::Custom;
  request.text = "plain";
  EXPECT_EQ(DescribeForLog(request), "[Message] plain");
  request.text = "rating && factor, & more";
  // A doubled ampersand becomes one, and one before a space stays.
  EXPECT_EQ(DescribeForLog(request), "[Message] rating & factor, & more");
}

}  // namespace
