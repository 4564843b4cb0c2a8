// The four print options every box layout view keeps for its printouts.
#ifndef ORV_DASHBOARDS_CORE_DASH_PRINT_OPTIONS_H
#define ORV_DASHBOARDS_CORE_DASH_PRINT_OPTIONS_H

#include <cstdint>

struct DashPrintOptions {
    int32_t Text = 0;        // 0 black text, 1 coloured text
    int32_t Background = 0;  // 0 transparent background, 1 coloured background
    int32_t PrintType = 0;   // 0 whole dashboard on one page, 1 one dashboard item per page
    bool Border = false;     // a one-pixel black border around every printed item

    bool operator==(const DashPrintOptions& other) const {
        return Text == other.Text && Background == other.Background &&
               PrintType == other.PrintType && Border == other.Border;
    }
};

#endif
