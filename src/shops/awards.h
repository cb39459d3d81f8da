// The awards list "awards": every zoo award with the player's progress, and a
// "claim" button on a completed award whose prize the player has not had yet.
// The prize goes to the zoo screen for free, to be placed like a bought item.
//
// Each prize is given once: the award is marked as claimed in data.db when its
// prize arrives in the zoo, so a prize sent to storage or sold cannot be
// claimed again.
#pragma once

#include <string>
#include <vector>

#include "ui/overlay.h"
#include "ui/overlaynames.h"

namespace shops::awards {

inline constexpr const char* kAwards = ui::overlayname::kAwards;
// Frames from the claim to the prize reaching the zoo screen.
inline constexpr int kClaimFrames = 11;

struct AwardRow {
    std::string awardtype;
    std::string title;
    std::string image;
    long long progress = 0;
    long long total = 0;
    std::string prizeitemname;
    bool prizeinuse = false;  // placed in the cage shown
    bool claimed = false;     // the prize was given before
    int index = 0;
};

// The rows of the catalogue's awards, as the list shows them now.
std::vector<AwardRow> awardRows();

// The award's prize was given.
bool isClaimed(const std::string& prizeitemname);

ui::OverlayPtr newAwards();
void registerOverlay();

}  // namespace shops::awards
