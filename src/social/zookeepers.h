// The scene "zookeepers1": the player's pending keeper requests and keepers,
// three rows a page. An invitation is accepted, denied or its sender visited;
// a keeper is sent a gift, visited or removed; a button leads to the friend
// search. Also the keeper list request the message composer reads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/scene.h"
#include "ui/dialog.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "ui/screen.h"

namespace social::zookeepers {

// One entry of "zookeeperinvites" or "zookeepers" of getplayerkeepers.php.
struct KeeperEntry {
    std::string zooname;
    std::string avatar;  // the avatar code drawn; "00000" for none
    std::string inviteid;
    std::string playerid;
};
std::vector<KeeperEntry> keeperEntries(const platform::Json& reply, const std::string& listName);
// By lower-cased zoo name, byte by byte.
void sortByName(std::vector<KeeperEntry>& entries);

// getplayerkeepers.php with playerid = the player.
void getPlayerKeepers(std::function<void(const std::string&)> onReply, std::function<void()> onNoReply);

struct KeeperRow {
    std::string title;
    std::string category;  // translated section: "pendingrequest", "categoryzk" or "justremoved"
    std::string image;
    std::string inviteid;
    std::string playerid;
    int key = 0;           // stays with the row while rows move
    bool pending = false;  // an answer is on its way: the buttons wait
};

struct State : ui::ScreenState {
    std::shared_ptr<platform::Rect> background;
    platform::ObjectPtr bar, closeButton;
    platform::ObjectPtr findFriends;
    std::vector<KeeperRow> rows;
    int first = 1, last = 3;
    ui::rowlist::ListPtr list;
    ui::paginate::PaginateBarPtr pager;
    ui::dialog::DialogBoxPtr acceptInviteDlg, rejectInviteDlg;
    int nextKey = 1;
};

class ZooKeepersScene : public ui::StateScreen<State> {
protected:
    void build() override;
    void dismantle() override;
};

ZooKeepersScene* shown();
void registerScene();

}  // namespace social::zookeepers
