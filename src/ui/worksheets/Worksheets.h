#pragma once
// The worksheet dialogs of the main window's pages: the five reuse-factor
// worksheets (AA, SU, MNSU, UNFM, MNUNFM), Function Point Adjustment, Lines
// per Function Point, the Ada process-model worksheets and the Labor
// Distribution Worksheet. Each is modal; while it is open the fill-ins of the
// pages keep it in step with the component.
#include <array>
#include <string>

class QWidget;

namespace ui {

// The radio button of each kind (0 inherit .. 8 level f) of the five reuse
// worksheets, in the order AA, SU, MNSU, UNFM, MNUNFM; none where the factor
// has no such kind.
inline constexpr std::array<std::array<const char*, 9>, 5> kReuseKindButtons{{
    {"Inherit_AA_RadioButton", nullptr, "AA_UD_RadioButton", "AA_A_RadioButton", "AA_B_RadioButton",
     "AA_C_RadioButton", "AA_D_RadioButton", "AA_E_RadioButton", nullptr},
    {"Inherit_SU_RadioButton", nullptr, "SU_UD_RadioButton", nullptr, "SU_B_RadioButton", "SU_C_RadioButton",
     "SU_D_RadioButton", "SU_E_RadioButton", "SU_F_RadioButton"},
    {"Inherit_SU_MN_RadioButton", "SU_EQ_MN_RadioButton", "SU_UD_MN_RadioButton", nullptr, "SU_B_MN_RadioButton",
     "SU_C_MN_RadioButton", "SU_D_MN_RadioButton", "SU_E_MN_RadioButton", "SU_F_MN_RadioButton"},
    {"InheritUNFM", nullptr, "UNFM_UD_RadioButton", "UNFM_A_RadioButton", "UNFM_B_RadioButton",
     "UNFM_C_RadioButton", "UNFM_D_RadioButton", "UNFM_E_RadioButton", "UNFM_F_RadioButton"},
    {"InheritMNUNFM", "UNFM_EQ_MN_RadioButton", "UNFM_UD_MN_RadioButton", "UNFM_A_MN_RadioButton",
     "UNFM_B_MN_RadioButton", "UNFM_C_MN_RadioButton", "UNFM_D_MN_RadioButton", "UNFM_E_MN_RadioButton",
     "UNFM_F_MN_RadioButton"},
}};

// Installs the worksheets as the main window's OpenWorksheet seam (unless a
// test installed its own) and the refreshes of the function-point lists.
void InstallWorksheets();
// Opens the worksheet of the control that opens it ("AAButton", ...), modal.
void ShowWorksheet(QWidget* owner, const std::string& control);

// The dialogs, each modal until closed.
void OpenReuseWorksheet(QWidget* owner, int factor);  // 0 AA .. 4 MNUNFM
void OpenFPAdjustWorksheet(QWidget* owner);
void OpenDSIperFPWorksheet(QWidget* owner);
void OpenAdaWorksheet(QWidget* owner);
void OpenLaborDistributionWorksheet(QWidget* owner);

// While their worksheet is open: the fourteen boxes from the degrees of
// influence, and the language list from the component's language.
void RefreshFPAdjustCombos();
void RefreshLanguageList();

}  // namespace ui
