/*
 * Records each requested context before calling the viewer, so a viewer that reads the list
 * already finds its own request there.
 */
#include "platform/HelpRequests.h"

#include <utility>

namespace platform {

namespace {
std::vector<int> requests;
std::function<void(int)> viewer;
}  // namespace

void ShowHelpContext(int context) {
  requests.push_back(context);
  if (viewer) viewer(context);
}

std::vector<int> HelpRequests() { return requests; }

void ClearHelpRequests() { requests.clear(); }

void InstallHelpViewer(std::function<void(int)> newViewer) { viewer = std::move(newViewer); }

}  // namespace platform
