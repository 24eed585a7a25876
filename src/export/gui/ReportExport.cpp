#include "export/gui/ReportExport.h"

#include <QApplication>
#include <QBuffer>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <array>

#include "core/Hooks.h"
#include "export/WorkbookExport.h"
#include "export/gui/ExportForm.h"
#include "export/gui/ExportServices.h"
#include "models/Catalogue.h"
#include "platform/Registry.h"
#include "reports/gui/ReportWindows.h"

namespace exports::gui {

namespace {

using reports::gui::ReportForm;

constexpr int kComparisonCode = 37;

constexpr int kDotsPerMeterAt96Dpi = 3780;

// The page as PNG at 96 dpi, so that the picture sheet shows it at its
// pixel size.
std::vector<unsigned char> Png(QImage image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
  image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
  if (image.isNull() || !image.save(&buffer, "PNG")) return {};
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The dialog for the window, run once the click that asked for it is over;
// the window may be gone by then. The dialog is the window's child, so a
// window closed while it is open takes the dialog with it.
void OpenExportDialog(QPointer<ReportForm> window) {
  if (!window) return;
  auto pageImage = [window] { return window ? window->PageImageShown() : QImage(); };
  QPointer<TExportForm> form = new TExportForm(window, window->Estimate(), window->ReportCode(), window, pageImage);
  form->FormShow();
  RunExportDialog()(*form);
  delete form.data();
}

void ExportWindow(ReportForm& window) {
  QPointer<ReportForm> held(&window);
  QMetaObject::invokeMethod(qApp, [held] { OpenExportDialog(held); }, Qt::QueuedConnection);
}

// The refresh that ends a command keeps what it did and then asks for one
// live update.
void RefreshWithLiveUpdate() {
  core::Hooks& hooks = core::hooks();
  core::Action refresh = hooks.AutoEstimate;
  hooks.AutoEstimate = [refresh] {
    refresh();
    core::hooks().UpdateLiveSheets();
  };
}

struct FolderKey {
  const char* name;
  std::string ExportFolders::*folder;
};
constexpr std::array<FolderKey, 4> kFolderKeys = {{{"Reports", &ExportFolders::reports},
                                                   {"Workbooks", &ExportFolders::workbooks},
                                                   {"CSVs", &ExportFolders::csvs},
                                                   {"BMPs", &ExportFolders::bmps}}};

}  // namespace

bool ReportInReportsMenu(const core::EstimateRecord* estimate, int code) {
  const bool cosysmo = estimate != nullptr && estimate->model != nullptr &&
                       estimate->model->ModelKind == models::kModelKindCOSYSMO;
  if (!cosysmo) return code != 149;
  static constexpr std::array<int, 6> kHidden = {100, 151, 41, 61, 92, 93};
  return std::find(kHidden.begin(), kHidden.end(), code) == kHidden.end();
}

std::vector<OpenReport> OpenReportWindowsOf(core::EstimateRecord* estimate, bool withPictures) {
  std::vector<OpenReport> open;
  for (ReportForm* window : reports::gui::OpenReportWindows()) {
    if (window->Estimate() != estimate && window->ReportCode() != kComparisonCode) continue;
    OpenReport report;
    report.code = window->ReportCode();
    if (withPictures) report.png = Png(window->PageImageShown());
    open.push_back(std::move(report));
  }
  return open;
}

ExportDialogRunner& RunExportDialog() {
  static ExportDialogRunner runner = [](QDialog& dialog) { dialog.exec(); };
  return runner;
}

void InstallReportExport() {
  InstallExportServices();
  InstallOpenReportSource(OpenReportWindowsOf);
  InstallReportOfferedRule(ReportInReportsMenu);
  reports::gui::ExportReportWindow = ExportWindow;
  RefreshWithLiveUpdate();
}

void ReadExportFolders(const std::string& programKey) {
  for (const FolderKey& key : kFolderKeys) {
    Folders().*key.folder = platform::UserRegistry().Read(programKey + "\\Directories", key.name).value_or("");
  }
}

void WriteExportFolders(const std::string& programKey) {
  for (const FolderKey& key : kFolderKeys) {
    platform::UserRegistry().Write(programKey + "\\Directories", key.name, Folders().*key.folder);
  }
}

}  // namespace exports::gui
