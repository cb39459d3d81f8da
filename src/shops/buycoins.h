// The pack list "buycoins": twelve packs of zoo bucks and coins sold through
// the in-app store, three a page. "getnow" starts the purchase and closes the
// list and the coins menu under it; the core's transaction listener credits
// the pack when the store answers.
#pragma once

#include <string>
#include <vector>

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops {

inline constexpr const char* kPackList = ui::overlayname::kPackList;

struct PackRow {
    std::string title;
    std::string reward;  // the price text, fixed
    std::string linkid;
    std::string image;
};

// The rows in list order.
const std::vector<PackRow>& packRows();
// The product suffix of a link id ("" for none): "125zoobucks" is sold as
// "125zoobucks2" outside the iPhone store.
std::string packSuffix(const std::string& linkid);

ui::OverlayPtr newPackList();

}  // namespace shops
