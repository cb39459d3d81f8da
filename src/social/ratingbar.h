// The rating bar of a visited zoo: five stars and the shown average ("3/5").
// A tap on a star opens the rating dialog (or says the zoo was rated today);
// its OK sends the stars to the backend, and only a reply that confirms them
// reaches afterRating, which records the rating and shows the new average.
// The module stays loaded: one bar and at most one dialog at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "platform/json.h"

namespace social::ratingbar {

// Given the stars (1 to 5) once the backend has taken the rating.
using AfterRating = std::function<void(int stars)>;

// Draws the bar into `parent` (centred across the screen at y 25), replacing
// any earlier bar. touchPassThrough, when given, also receives every tap on a
// star that the bar handles.
void create(const platform::GroupPtr& parent, AfterRating afterRating,
            platform::TouchListener touchPassThrough = {});
// Shows the average r: with n = r rounded down (kept within 0 to 5), stars 1
// to n opaque, the others at half opacity, the label "n/5". Nothing before create.
void setRating(double r);
// True while the rating dialog is open.
bool isRatingDialogOn();
// Make the bar visible or invisible; nothing before create.
void show();
void hide();

// A visited zoo's ratings from its player record ("ratescount", "ratessum"):
// a value that is not a whole number of 0 or more counts as absent (0).
struct ZooRatings {
    long long count = 0;
    long long sum = 0;

    static ZooRatings fromPlayerInfo(const platform::Json& playerInfo);
    void add(int stars);
    // The average shown: sum divided by count, rounded up; none while count is 0.
    std::optional<long long> shown() const;
};

// ---- for tests ----
struct Parts {
    platform::GroupPtr bar;
    std::shared_ptr<platform::Text> label;
    std::vector<std::shared_ptr<platform::Image>> stars;
    platform::GroupPtr dialog;                    // null while closed
    std::vector<platform::GroupPtr> options;      // the dialog's five options
    std::shared_ptr<platform::Image> tick;
    core::ButtonPtr ok;
    int chosen = 0;                               // stars chosen in the dialog
};
Parts parts();

// Forgets the bar and the dialog; a reply still on its way finds nothing.
// Whether an "addzoorate.php" reply confirms the rating (`result` true).
bool ratingConfirmed(const std::string& body);

void reset();

}  // namespace social::ratingbar
