#pragma once
// The section F1 shows for each page of the main window's notebook, by page
// number: the heading at the top of the help window.

namespace help_test {

inline const char* const kPageSections[] = {
    "Cost Drivers (the Drivers & Size Page)", "The Model Page",
    "REVL: Requirements Evolution and Volatility", "Adapted Code (the Reuse Page)",
    "Function Points (the Function Points Page)", "Sizing Grid (the Sizing Page)",
    "The Increments Page", "The Breakage Page",
    "Labour Cost per Phase (the Costs Page)", "Labour Rates (the Rates Page)",
    "Maintenance (the Maint. Page)", "Filters (the Filter Page)",
    "The Schedule Page", "The Description Page",
};

}  // namespace help_test
