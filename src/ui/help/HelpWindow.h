#pragma once
// The estimation program's help window: the program's own help pages, one
// per window or group of fields, found by help context, and the rich-text
// help of the current model's size drivers (contexts 32611 to 32698). It is
// made once at start and shown without being modal.
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace ui {

inline constexpr int kFirstModelHelpContext = 32611;
inline constexpr int kLastModelHelpContext = 32698;

// The help page of a context ("qrc:/help/page.html#anchor"); the contents
// page for a context the program has no page for.
QString HelpPageOf(int context);

class TRTFHelpForm final : public QWidget {
  Q_OBJECT

 public:
  TRTFHelpForm();
  // The size-driver help of context 32600 + 10 x driver + column in the
  // current estimate's model; "No help defined." where it has none.
  void ShowModelHelp(int context);
  void ShowHelpPage(int context);
  // Model help for contexts 32611 to 32698, the help page for any other.
  void ShowHelpContext(int context);

  QTextBrowser* HelpRichEdit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Present();
};

// Gives the program its model help texts and its version text; the start-up
// calls it before the program initialisation builds the models.
void InstallProgramHelpTexts();
// Routes every help request of the program to the window.
void InstallHelpWindow(TRTFHelpForm& form);

}  // namespace ui
