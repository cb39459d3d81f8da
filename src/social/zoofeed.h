// The zoo feed: the news items the backend keeps for the player, a scrolling
// list of pictures (an item image or an avatar) and messages. The game only
// reads the feed. It is drawn into a host (the news hub) that offers the
// overlay host's operations: its group stays empty until a good reply
// arrives, and only then is the host covered; a refused reply takes the
// empty group away again and leaves the host as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"

namespace social::zoofeed {

struct State {
    std::weak_ptr<ui::Host> host;
    platform::GroupPtr root;
    bool covering = false;  // the host's open was called
    bool gone = false;      // the close guard: closed or ended
    std::vector<ui::rowlist::ListRecord> rows;
    ui::rowlist::ListPtr list;
    std::shared_ptr<platform::Image> navBar, closeButton;
};
using StatePtr = std::shared_ptr<State>;

// Sends "getzoofeed.php" and puts the feed's (still empty) group into the host.
StatePtr create(const ui::HostPtr& host);
// The feed open or waiting for its reply, or null.
StatePtr current();

// Forgets the feed (the run's reset).
void reset();

// The row record of one feed item (position from 1): title, category, index,
// image ("00000" when the item names none), linkid, feedtype.
platform::Json rowRecord(const platform::Json& item, int index);
// Whether a feed image names a picture of the app rather than an avatar code.
bool isPictureName(const std::string& image);

}  // namespace social::zoofeed
