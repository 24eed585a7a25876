#pragma once
// The "Debug Log" window: one read-only memo that receives the log's lines on
// the window thread, whichever thread logged them.
#include <QStringList>
#include <QWidget>

#include "core/DebugLog.h"

class QPlainTextEdit;
class QCloseEvent;

namespace core {

class TWindowDebugForm final : public QWidget, public DebugLogWindow {
  Q_OBJECT

 public:
  explicit TWindowDebugForm(QWidget* parent = nullptr);
  ~TWindowDebugForm() override;

  // Called by the log under its lock; queues the lines for the window thread.
  void Receive(DebugLogDelivery delivery) override;

  QPlainTextEdit* DebugMemo() const { return debugMemo_; }
  QStringList Lines() const;

 protected:
  // FormCloseQuery: the user closed the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Apply(const DebugLogDelivery& delivery);

  QPlainTextEdit* debugMemo_;
};

}  // namespace core
