#pragma once
// Help by context number. The window code installs the viewer; every request
// is also recorded, so tests read which contexts were asked for.
#include <functional>
#include <vector>

namespace platform {

void ShowHelpContext(int context);
// The contexts asked for since the start or the last ClearHelpRequests().
std::vector<int> HelpRequests();
void ClearHelpRequests();
void InstallHelpViewer(std::function<void(int context)> viewer);

}  // namespace platform
