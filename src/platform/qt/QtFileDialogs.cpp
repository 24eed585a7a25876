#include "platform/qt/QtFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/qt/Cp1252.h"

namespace platform {

QString QtNameFilters(const std::string& filter) {
  QStringList parts = TextToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString description = parts[i];
    if (!description.contains(QLatin1Char('('))) description += QStringLiteral(" (") + patterns + QLatin1Char(')');
    else description.replace(QLatin1Char(';'), QLatin1Char(' '));  // Qt takes the blank-separated patterns in it
    filters << description;
  }
  return filters.join(QStringLiteral(";;"));
}

std::string QtFileDialogs::Choose(const FileDialogRequest& request) {
  QFileDialog dialog(parent_, TextToQString(request.title), TextToQString(request.initialDirectory),
                     QtNameFilters(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform
