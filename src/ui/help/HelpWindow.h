#pragma once
// The help window of both programs: the program's own help pages, one per
// window or group of fields, a section of a page found by help context, and
// (in the estimation program) the rich-text help of the current model's size
// drivers (contexts 32611 to 32698). It is made once at start and shown
// without being modal.
#include <QString>
#include <QWidget>
#include <functional>

class QTextBrowser;

namespace ui {

inline constexpr int kFirstModelHelpContext = 32611;
inline constexpr int kLastModelHelpContext = 32698;
// The estimation program's notebook pages: this context + the page (0..13).
inline constexpr int kFirstPageHelpContext = 40000;
// The Help menu and the About box, in both programs.
inline constexpr int kHelpMenuHelpContext = 22000;
// The command window and the debug log, in both programs.
inline constexpr int kCommandWindowHelpContext = 22001;

// The help page of a context ("qrc:/help/page.html#anchor"); the contents
// page for a context the program has no page for.
QString HelpPageOf(int context);

// One program's help: the caption of its window and the page section that
// answers a context ("qrc:/folder/page.html#anchor"; empty where the program
// has no help for the context, which then gets message 11).
struct HelpBook {
  QString caption;
  std::function<QString(int context)> sectionOf;
  // What F1 in the help window itself shows: the contents.
  int contents = 0;
};
// The estimation program's book (every context has a page).
HelpBook PelmarHelpBook();

class TRTFHelpForm final : public QWidget {
  Q_OBJECT

 public:
  explicit TRTFHelpForm(HelpBook book = PelmarHelpBook());
  // The size-driver help of context 32600 + 10 x driver + column in the
  // current estimate's model; "No help defined." where it has none.
  void ShowModelHelp(int context);
  // The section of the context, scrolled to the top of the window, whether
  // the window is hidden, shows another page or another section of the
  // same page; message 11 where the book has no section for the context.
  void ShowHelpPage(int context);
  // Model help for contexts 32611 to 32698, the help page for any other.
  void ShowHelpContext(int context);

  QTextBrowser* HelpRichEdit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Present();
  // Room below the last section, as high as the window, so that any
  // section can be scrolled to the top however short the page.
  void KeepRoomBelow();

  HelpBook book_;
};

// Gives the program its model help texts and its version text; the start-up
// calls it before the program initialisation builds the models.
void InstallProgramHelpTexts();
// Routes every help request of the program to the window.
void InstallHelpWindow(TRTFHelpForm& form);
// Routes every help request to the window's pages alone (the model editor,
// whose contexts are all page sections).
void InstallHelpPages(TRTFHelpForm& form);

}  // namespace ui
