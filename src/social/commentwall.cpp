/*
 * Turns wall actions into backend requests and wall replies into plain items. The request
 * functions only assemble parameters and hand both callbacks on, so judging a reply is left to the
 * caller. wallItems then reads a decoded reply in the order its entries came. Posting does not
 * filter: a caller runs filterText first, because addCommunityWallItem sends the text as it gets
 * it.
 */
#include "social/commentwall.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/backend.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "social/selectavatar.h"
#include "social/socialkit.h"

namespace social::commentwall {

namespace {

void send(const std::string& script, const std::string& params, Reply onReply, NoReply onNoReply) {
    kit::request(script, params, std::move(onReply), std::move(onNoReply));
}

constexpr std::array<const char*, 9> kBlockedWords = {"fuck", "shit", "cunt", "bitch", "dick",
                                                      "cock", "porn", "sex",  "slut"};

}  // namespace

std::vector<WallItem> wallItems(const platform::Json& reply) {
    std::vector<WallItem> items;
    for (const auto& entry : kit::listOf(reply, "commentwall")) {
        WallItem item;
        item.id = kit::textOf(entry, "id");
        item.fromid = kit::textOf(entry, "fromid");
        item.fromimage = kit::textOf(entry, "fromimage");
        item.fromname = kit::textOf(entry, "fromname");
        item.message = kit::textOf(entry, "message");
        item.created = kit::textOf(entry, "created");
        const auto& avatarid = platform::jsonGet(entry, "avatarid");
        // A null avatarid and an empty one count the same, so either falls back to the picture
        // field.
        const bool hasAvatarId = !avatarid.is_null() && !platform::jsonString(avatarid).empty();
        item.avatar = selectavatar::peerAvatarCode(hasAvatarId ? avatarid : platform::jsonGet(entry, "fromimage"));
        items.push_back(std::move(item));
    }
    return items;
}

// The offset counts items, not pages: after one page of 10 the next request asks from 10, or from
// 11 if the player has added a post on top meanwhile.
void getCommentWall(const std::string& wallId, long long offset, int limit, Reply onReply, NoReply onNoReply) {
    send("getcommentwall.php",
         core::backendParams({{"deviceid", wallId}, {"offset", std::to_string(offset)}, {"limit", std::to_string(limit)}}),
         std::move(onReply), std::move(onNoReply));
}

void addCommunityWallItem(const std::string& message, Reply onReply, NoReply onNoReply) {
    send("addcommentwallitem.php",
         core::backendParams({{"deviceid", kCommunityWallId},
                              {"fromid", core::playerID},
                              {"fromname", core::playerName},
                              {"fromimage", kCommunityPostImage},
                              {"message", message}}),
         std::move(onReply), std::move(onNoReply));
}

void addZooWallItem(const std::string& ownerId, const std::string& message, Reply onReply, NoReply onNoReply) {
    send("addcommentwallitem.php",
         core::backendParams({{"deviceid", ownerId},
                              {"fromid", core::playerID},
                              {"message", message},
                              {"fromname", core::playerName}}),
         std::move(onReply), std::move(onNoReply));
}

void inviteZooKeeper(const std::string& playerTo, Reply onReply, NoReply onNoReply) {
    send("invitezookeeper.php", core::backendParams({{"playerfrom", core::playerID}, {"playerto", playerTo}}),
         std::move(onReply), std::move(onNoReply));
}

std::string filterText(const std::string& text) {
    std::string lower = text;
    // The lambda takes unsigned char because std::tolower is undefined for most negative values,
    // and bytes of non-ASCII text can be negative as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The search runs on the lowered copy, so a text that passes keeps its letter case. It matches
    // plain substrings: "Sussex" is lowered to "sussex", holds "sex" at position 3 and is replaced
    // as a whole.
    for (const char* word : kBlockedWords)
        if (lower.find(word) != std::string::npos) return core::getTranslationText("messagemoderated");
    return text;
}

}  // namespace social::commentwall
