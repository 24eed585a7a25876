#pragma once
// The font families the layouts name are mapped to installed metric twins
// (the Liberation fonts), so widths and line heights are stable.
namespace platform {
void InstallFontSubstitutes();
}
