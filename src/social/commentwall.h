// Comment walls kept by the backend: the wall item, reading a page of a wall,
// posting to one, and the keeper request every social list sends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace social::commentwall {

// The wall all players share; a zoo's wall is filed under its owner's player id.
inline constexpr const char* kCommunityWallId = "05";
// What the community post sends as its author's picture.
inline constexpr const char* kCommunityPostImage = "avatar.png";

// One entry of "commentwall" in a page reply, newest first.
struct WallItem {
    std::string id;
    std::string fromid;
    std::string fromimage;
    std::string fromname;
    std::string message;
    std::string created;
    // The avatar drawn for the author: the "avatarid" the backend sends for
    // the author when it has one, else "fromimage"; "00000" for anything that
    // is not an avatar code.
    std::string avatar;
};
std::vector<WallItem> wallItems(const platform::Json& reply);

using Reply = std::function<void(const std::string& text)>;
using NoReply = std::function<void()>;

// getcommentwall.php: deviceid, offset, limit.
void getCommentWall(const std::string& wallId, long long offset, int limit, Reply onReply, NoReply onNoReply = {});
// addcommentwallitem.php on the community wall: deviceid "05", fromid,
// fromname, fromimage "avatar.png", message.
void addCommunityWallItem(const std::string& message, Reply onReply, NoReply onNoReply = {});
// addcommentwallitem.php on a zoo's wall: deviceid (the owner), fromid, message, fromname.
void addZooWallItem(const std::string& ownerId, const std::string& message, Reply onReply, NoReply onNoReply = {});
// invitezookeeper.php: playerfrom (the player), playerto.
void inviteZooKeeper(const std::string& playerTo, Reply onReply, NoReply onNoReply = {});

// The community wall's filter: a text holding one of the blocked words, in
// any letter case and also inside a longer word, becomes the translation of
// "messagemoderated"; any other text is returned unchanged.
std::string filterText(const std::string& text);

}  // namespace social::commentwall
