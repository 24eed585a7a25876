// Message boxes as the user sees them, through the real Qt box: the icon a
// box carries.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "platform/qt/QtMessageBoxes.h"

namespace {

using platform::DialogType;
using platform::QtMessageBoxes;

// The picture of the icon label of the next modal box, closed afterwards;
// null when no box came or it had no picture.
class NextBox {
 public:
  NextBox() {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll_.stop();
      seen_ = true;
      if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        shown_ = icon->isVisible() ? icon->pixmap().toImage() : QImage();
      box->close();
    });
    poll_.start();
  }
  bool seen() const { return seen_; }
  const QImage& shown() const { return shown_; }

 private:
  QTimer poll_;
  bool seen_ = false;
  QImage shown_;
};

// The picture the style gives a box of that icon.
QImage StandardIcon(QMessageBox::Icon icon) {
  if (icon == QMessageBox::NoIcon) return {};
  QMessageBox box;
  box.setIcon(icon);
  return box.iconPixmap().toImage();
}

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetMessages();
    platform::InstallMessageBoxes(&boxes_);
  }
  void TearDown() override {
    platform::InstallMessageBoxes(nullptr);
    core::ResetMessages();
  }
  QtMessageBoxes boxes_{QtMessageBoxes::Offscreen::ShowBox};
};

// A box with only an OK button asks nothing: it carries the information icon
// unless it warns or reports an error; a box that asks keeps the question
// mark, and the custom type shows none.
TEST_F(MessageBoxes, EachBoxCarriesTheIconOfWhatItSays) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {"a model file loaded", [] { core::Message("Loaded: /home/analyst/models/R&D (phase 2).mdl"); },
       QMessageBox::Information},
      {"a command file read", [] { core::Message("  104 lines read, 0 errors."); }, QMessageBox::Information},
      {"a history renamed",
       [] { core::MsgDlg("\"H 1\" isn't a legal name, so your new history was renamed to \"History2\".",
                         DialogType::Confirmation, platform::mbOK); },
       QMessageBox::Information},
      {"an information", [] { core::MsgDlg("Loaded: e.pmt", DialogType::Information, platform::mbOK); },
       QMessageBox::Information},
      {"a warning", [] { core::MsgDlg("Live update has stopped.", DialogType::Warning, platform::mbOK); },
       QMessageBox::Warning},
      {"a numbered error", [] { core::Error(54); }, QMessageBox::Critical},
      {"a question", [] { core::GetPermission(1); }, QMessageBox::Question},
      {"the custom type",
       [] { core::MsgDlg("Each column must either total 0 or 100.", DialogType::Custom, platform::mbOK); },
       QMessageBox::NoIcon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextBox box;
    c.raise();
    ASSERT_TRUE(box.seen());
    EXPECT_TRUE(box.shown() == StandardIcon(c.icon)) << "not the icon of " << int(c.icon);
  }
}

}  // namespace
