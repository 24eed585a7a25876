#pragma once
// Message boxes shown with QMessageBox. On the offscreen platform (and off the
// window thread) nobody can answer a box: the message goes to stderr and the
// default button is taken.
#include <QFont>
#include <QString>
#include <memory>
#include <optional>

#include "platform/MessageBoxes.h"

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace platform {

// The message text as a box shows it: converted from Windows-1252, "&&" shown
// as "&", CR LF and a lone CR as line breaks.
QString MessageTextForDisplay(const std::string& text);

class QtMessageBoxes final : public MessageBoxes {
 public:
  enum class Offscreen { WriteToStderr, ShowBox };
  explicit QtMessageBoxes(Offscreen offscreen = Offscreen::WriteToStderr);

  // The font every box takes (the main window's).
  void SetFont(const QFont& font);
  int16_t Show(const MessageRequest& request) override;

  // The box for the request, enlarged, not yet shown.
  std::unique_ptr<QMessageBox> Build(const MessageRequest& request, QWidget* parent = nullptr) const;
  // The modal result of a button of a box made by Build; mrNone for none.
  static int16_t ResultOf(const QAbstractButton* button);

 private:
  bool CanShowBoxes() const;

  Offscreen offscreen_;
  std::optional<QFont> font_;
  StderrMessageBoxes stderr_;
};

}  // namespace platform
