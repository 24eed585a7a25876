/*
 * Turns a help context number into the address of a help page section and packs that lookup into
 * the book for the help window. One table holds the pairs; TormetHelpSection searches it, and
 * TormetHelpBook passes the function on with the caption and the contents context. A context the
 * table lacks gives an empty string.
 */
#include "editor/gui/TormetHelp.h"

#include "core/DisplayNames.h"

namespace editor::gui {

namespace {

constexpr int kContents = 10;

// A section is a page name, with an anchor after # where one part of the page is meant. Contexts
// may share a section: 7 and 500100 both lead to functionpoints.html#languages.
struct HelpSection {
  int context;
  const char* section;
};

// Every context of the menus, the pages, their cells and the dialogs.
constexpr HelpSection kSections[] = {
    {2, "calibrate.html"},
    {3, "calibrate.html#statistics"},
    {4, "calibrate.html#report"},
    {7, "functionpoints.html#languages"},
    {8, "functionpoints.html#complexity"},
    {9, "functionpoints.html#weights"},
    {kContents, "index.html"},
    {1000, "files.html#file"},
    {2000, "equation.html"},
    {3000, "drivers.html"},
    {4000, "distribution.html"},
    {5000, "functionpoints.html"},
    {6000, "customize.html"},
    {6500, "files.html#preferences"},
    {7000, "index.html#help"},
    {21001, "files.html#select"},
    {ui::kHelpMenuHelpContext, "index.html#help"},
    {ui::kCommandWindowHelpContext, "index.html#commands"},
    {200100, "equation.html#equations"},
    {200200, "equation.html#hours"},
    {200300, "equation.html#scale"},
    {200400, "calibrate.html#page"},
    {300100, "drivers.html#drivers"},
    {300200, "drivers.html#multipliers"},
    {300300, "drivers.html#defaults"},
    {300400, "drivers.html#modp"},
    {300500, "drivers.html#sced"},
    {400100, "distribution.html#effort"},
    {400200, "distribution.html#schedule"},
    {400300, "distribution.html#activity"},
    {400400, "distribution.html#labor"},
    {400500, "distribution.html#effortfilter"},
    {400600, "distribution.html#schedulefilter"},
    {400700, "customize.html#tabs"},
    {500100, "functionpoints.html#languages"},
    {500200, "functionpoints.html#complexity"},
    {500300, "functionpoints.html#weights"},
    {600100, "customize.html#adaptation"},
    {600200, "customize.html#maintenance"},
    {600300, "customize.html#labor"},
    {600400, "customize.html#cost"},
    {600500, "customize.html#sizes"},
    {600600, "customize.html#activities"},
    {600700, "customize.html#phases"},
    {600800, "customize.html#hints"},
    {600900, "customize.html#misc"},
    {650100, "files.html#preferences"},
    {650200, "files.html#preferences"},
    {650300, "files.html#preferences"},
    {650400, "files.html#preferences"},
    {700000, "calibrate.html#editor"},
    {700200, "calibrate.html#editormode"},
    {700300, "calibrate.html#editordescription"},
    {700311, "customize.html#sizing"},
    {kHelpMessagesHelpContext, "customize.html#helpmessages"},
    {700316, "customize.html#reuse"},
    {700318, "customize.html#reuseweights"},
};

}  // namespace

// Searches from the top and stops at the first match, so a context entered twice would use its
// upper row. For example, 21001 gives the resource prefix followed by files.html#select.
QString TormetHelpSection(int context) {
  for (const HelpSection& s : kSections) {
    if (s.context == context) return QStringLiteral("qrc:/tormet_help/") + QString::fromLatin1(s.section);
  }
  return {};
}

ui::HelpBook TormetHelpBook() {
  // The function itself is handed over, not a result, so the window can look up a context whenever
  // one is asked for.
  return {QString::fromStdString(core::ProductTitle() + " Help"), TormetHelpSection, kContents};
}

}  // namespace editor::gui
