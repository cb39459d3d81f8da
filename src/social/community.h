// The scene "community": the wall all players share, ten items a page, with
// one of three canned posts at most every 300 seconds and, on every item, a
// gift to its author, a keeper request to the author and a visit to the
// author's zoo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "ui/rowlist.h"
#include "ui/screen.h"

namespace social::community {

inline constexpr int kPageSize = 10;
inline constexpr long long kPostInterval = 300;

// One loaded item as the list shows it.
struct CommunityRow {
    std::string title;     // the message
    std::string subtitle;  // " by <name> on <created>"
    std::string category;  // the list's section, "Comments" in the player's language
    std::string authorId;
    std::string image;     // avatar code
};

struct State : ui::ScreenState {
    std::shared_ptr<platform::Rect> background;
    platform::ObjectPtr firstBar, firstClose, keepersBar, keepersClose;
    core::ButtonPtr addComment, myKeepers;
    std::vector<CommunityRow> rows;
    long long offset = 0;
    ui::rowlist::ListPtr list;
    // Requests under way: a second tap waits for the first answer.
    bool loadingMore = false, posting = false;
    // The post dialog, built on first use and hidden after a post.
    platform::GroupPtr postDialog;
    std::shared_ptr<platform::Image> tick;
    std::vector<std::shared_ptr<platform::Image>> options;
    std::vector<std::string> texts;
    core::ButtonPtr postButton;
    int chosen = 0;
};

class CommunityScene : public ui::StateScreen<State> {
protected:
    void build() override;
    void dismantle() override;
};

// The community scene shown, or null.
CommunityScene* shown();

// The time of a post as the new row shows it: "Y-M-D h:m:s" in local time,
// without leading zeros.
std::string postTime(long long t);

void registerScene();

}  // namespace social::community
