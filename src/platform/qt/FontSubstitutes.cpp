/*
 * Registers replacement families in Qt's application-wide substitution table, which font matching
 * consults when a requested family is missing, so it should run before the first texts are laid
 * out.
 */
#include "platform/qt/FontSubstitutes.h"

#include <QFont>

namespace platform {

void InstallFontSubstitutes() {
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Microsoft Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Tahoma", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
  QFont::insertSubstitution("Courier", "Liberation Mono");
}

}  // namespace platform
