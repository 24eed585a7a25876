#pragma once
// The calibration windows under test: a COCOMO 85 model as the edited model,
// the model editor's profile (its edit fields commit as Tormet commits), the
// windows installed in a host page of the test's own, scripted message boxes
// and file dialogs.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>

#include "calibration/CalibrationTestSupport.h"
#include "calibration/gui/CalResultsForm.h"
#include "calibration/gui/CalibrationPageWidget.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "core/ProgramProfile.h"
#include "editor/EditorHooks.h"
#include "editor/PageFrame.h"
#include "editor/Preferences.h"
#include "editor/TormetProfile.h"
#include "platform/FileDialogs.h"
#include "ui/controls/MyEdit.h"

namespace calibration_gui_test {

using calibration::HistoryRecord;
using calibration_test::Project;
using calibration_test::ReferenceProjects;
using calibration_test::Trimmed;
using calibration_test::ReadBytes;
using calibration_test::WriteBytes;
namespace fs = std::filesystem;

inline std::string Trim(const std::string& text) { return core::TrimLeading(core::TrimTrailing(text)); }

class CalibrationGuiTest : public calibration_test::CalibrationTest {
 protected:
  void SetUp() override {
    calibration_test::CalibrationTest::SetUp();
    editor::InstallTormetProfile();
    core::BuildMessageTables();
    editor::ResetPreferences();
    platform::InstallFileDialogs(&dialogs_);
    main_ = std::make_unique<QWidget>();
    hostWindow_ = std::make_unique<QWidget>();
    host_ = hostWindow_.get();
    host_->setObjectName(QStringLiteral("CalibrationPageHost"));
    host_->resize(640, 400);
    calibration::gui::InstallCalibrationWindows(host_, main_.get());
    // As the main window's page frame does while the calibration page is active.
    editor::pageFrameHooks().FillPage = [](int) { calibration::gui::ShowCalibrationPage(); };
  }
  void TearDown() override {
    calibration::gui::RemoveCalibrationWindows();
    hostWindow_.reset();
    main_.reset();
    platform::InstallFileDialogs(nullptr);
    editor::ResetEditorHooks();
    editor::ResetPageFrame();
    editor::ResetPreferences();
    core::ResetProgramProfile();
    core::BuildMessageTables();
    calibration_test::CalibrationTest::TearDown();
  }

  static void Settle() { QApplication::processEvents(); }

  calibration::gui::TCalibrationPage& Page() { return *calibration::gui::CalibrationPage(); }
  calibration::gui::TCalResultsForm& Results() { return *calibration::gui::CalResultsForm(); }
  calibration::gui::THistoryEditForm& Editor() { return *calibration::gui::HistoryEditForm(); }

  template <typename T = QWidget>
  static T* Named(QWidget* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
  }
  // The text of a label or field found by name, as shown.
  static std::string Shown(QWidget* root, const char* name) {
    QObject* o = root->findChild<QObject*>(QString::fromLatin1(name));
    if (auto* field = qobject_cast<ui::TMyEdit*>(o)) return field->Text();
    if (auto* label = qobject_cast<QLabel*>(o)) return label->text().toStdString();
    ADD_FAILURE() << "no label or field " << name;
    return {};
  }

  // The reference projects, every one tagged, the page filled.
  void AddReference() {
    AddAll(ReferenceProjects());
    for (HistoryRecord* h : calibration::Histories()) h->Modified = 0;
    calibration::gui::ShowCalibrationPage();
  }

  platform::ScriptedFileDialogs dialogs_;
  std::unique_ptr<QWidget> main_;        // the main window that owns the dialogs
  std::unique_ptr<QWidget> hostWindow_;  // the page host, a window of its own here
  QWidget* host_ = nullptr;
};

}  // namespace calibration_gui_test
