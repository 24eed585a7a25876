#pragma once
// The "Commands" window: the last ten command lines with their error codes, an
// edit line that runs a typed command at once, and three diagnostics (the
// result tables into the debug log, the heap status, the debug switch). It is
// created hidden at start-up; hiding it does not stop the echo.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace commands {

class TCommandForm final : public QWidget {
  Q_OBJECT

 public:
  explicit TCommandForm(QWidget* parent = nullptr);
  ~TCommandForm() override;

  QListWidget* CommandList() const { return commandList_; }
  QListWidget* CommandErrorList() const { return commandErrorList_; }
  QLineEdit* CommandLine() const { return commandLine_; }
  QCheckBox* DebugCheckBox() const { return debugCheckBox_; }
  QPushButton* CloseButton() const { return closeButton_; }
  // The model editor's build of the window: it has no command language, so
  // the command line is disabled and reads "Not available in " + the program
  // name, and the result-table and binary-model buttons are hidden; the lists
  // show the model commands.
  void SetUpWithoutCommandLanguage();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildClientArea();
  void ShowEcho();
  void CommandLineEntered();
  void DebugCheckBoxClick(bool checked);
  void Button1Click();
  void LogStartOfDebugging();

  QScrollArea* scrollArea_ = nullptr;
  QListWidget* commandList_ = nullptr;
  QListWidget* commandErrorList_ = nullptr;
  QLineEdit* commandLine_ = nullptr;
  QCheckBox* debugCheckBox_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

}  // namespace commands
