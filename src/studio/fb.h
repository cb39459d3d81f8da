// Sharing a picture on the social network without a login in the game: the
// picture is saved as a JPEG in the temporary folder, uploaded by FTP to the
// public screenshots folder of the maker's web host, and the network's feed
// dialog is opened in the browser with the picture's public address (or, when
// the upload failed, with the product icon and page).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/ftp.h"

namespace studio::fb {

// The sharing settings (see the README's settings list).
struct ShareSettings {
    platform::ftp::Connection ftp;
    std::string remoteFolder;   // on the FTP host, ends in "/"
    std::string publicFolder;   // plain-HTTP address of that folder, ends in "/"
    std::string productPage;    // plain-HTTP address of the product's page, ends in "/"
    std::string shareLink;      // the product's short share link
    std::string networkHost;    // serves the feed dialog at "/dialog/feed"
    std::string appId;          // the product's application id at the network
};
ShareSettings shareSettings();

// "<playerID><unix time>.jpg".
std::string pictureFileName();
// The feed-dialog address: with the uploaded picture's public address, or the
// fallback form (product icon and page) without one.
std::string feedAddress(const ShareSettings& s, const std::optional<std::string>& pictureAddress);

// Shares the group's picture; `done` runs once on the main loop when the
// upload has ended and the browser was asked to open the feed dialog, with
// true only when the picture was uploaded. The group may change as soon as
// the call returns. The temporary picture is deleted after its upload.
void post_photo(const platform::GroupPtr& group, std::function<void(bool shared)> done);

// A system alert with one "OK" button.
void alert(const std::string& title, const std::string& message);

}  // namespace studio::fb
