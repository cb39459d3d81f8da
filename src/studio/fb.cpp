/*
 * Gathers the sharing settings, builds the feed dialog's address from them and runs a share as one
 * chain. post_photo writes the picture and starts the upload, the upload's callback deletes the
 * local file, and finish opens the browser and reports the outcome. A picture that cannot be saved
 * skips the upload and goes to finish without an address. The settings are read once and copied
 * into the callback, so one share works with one set of hosts and folders.
 */
#include "studio/fb.h"

#include "content/mediamodule.h"
#include "core/backend.h"
#include "core/gamestate.h"
#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/snapshot.h"
#include "ui/web.h"

namespace studio::fb {

namespace {

namespace set = platform::settings;

std::string withSlash(std::string s) {
    // An empty folder stays empty instead of becoming "/", the root.
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

void finish(const ShareSettings& s, const std::optional<std::string>& pictureAddress,
            const std::function<void(bool)>& done) {
    ui::web::openInBrowser(feedAddress(s, pictureAddress));
    if (done) done(pictureAddress.has_value());
}

}  // namespace

ShareSettings shareSettings() {
    ShareSettings s;
    s.ftp.host = set::getString("ftpHost");
    s.ftp.port = static_cast<long>(set::getInt("ftpPort", 21));
    s.ftp.user = set::getString("ftpUser");
    s.ftp.password = set::getString("ftpPassword");
    s.remoteFolder = withSlash(set::getString("ftpRemoteFolder", "/public_html/zeduvide/app/screenshots/"));
    // Trailing slashes go first because the paths joined on begin with one: "host//" becomes
    // "host" and then "host/wildnest/".
    std::string web = set::getString("webHost");
    while (!web.empty() && web.back() == '/') web.pop_back();
    s.publicFolder = web + "/app/screenshots/";
    s.productPage = web + "/wildnest/";
    s.shareLink = set::getString("shareLink");
    s.networkHost = set::getString("socialNetworkHost", "www.facebook.com");
    s.appId = set::getString("facebookAppId");
    return s;
}

std::string pictureFileName() { return core::playerID + std::to_string(platform::clock::now()) + ".jpg"; }

std::string feedAddress(const ShareSettings& s, const std::optional<std::string>& pictureAddress) {
    std::string page = s.productPage;
    std::string pageNoSlash = page;
    if (!pageNoSlash.empty() && pageNoSlash.back() == '/') pageNoSlash.pop_back();
    // With a picture the link is the share link; without one it is the product page less its last
    // slash, and the picture is that page's icon.
    const std::string link = pictureAddress ? s.shareLink : pageNoSlash;
    const std::string picture = pictureAddress ? *pictureAddress : page + "Icon-mdpi.png";
    return "http://" + s.networkHost + "/dialog/feed?display=touch&redirect_uri=" + page + "&app_id=" + s.appId +
           "&link=" + link + "&picture=" + picture +
           "&name=Rora%20Divi&caption=Visit%20my%20Zoo%20:)&description=Help%20pet%20my%20animals%20" +
           "&message=Visit%20my%20zoo%20" + core::percentEncode(s.shareLink) + ":)";
}

void post_photo(const platform::GroupPtr& group, std::function<void(bool shared)> done) {
    const ShareSettings s = shareSettings();
    const std::string name = pictureFileName();
    // The player's id becomes a file name here and on the web host: a plain name only.
    const std::string path = content::mediamodule::isPlainFileName(name)
                                 ? platform::files::pathFor(name, platform::BaseDir::Temporary)
                                 : "";
    // The order matters: the group is tested before its bounds are read, and an empty path stops
    // before anything is drawn. A failed save may leave part of a file behind, hence the removal.
    if (!group || path.empty() || !platform::savePicture(group, group->contentBounds(), path)) {
        if (!path.empty()) platform::files::removeFile(path);
        return finish(s, std::nullopt, done);
    }
    platform::ftp::upload(s.ftp, path, s.remoteFolder + name,
                          [s, name, path, done = std::move(done)](const platform::ftp::Result& r) {
                              // Runs for a failed upload too, so the temporary file goes either
                              // way.
                              platform::files::removeFile(path);
                              finish(s, r.ok ? std::optional<std::string>(s.publicFolder + name) : std::nullopt,
                                     done);
                          });
}

void alert(const std::string& title, const std::string& message) { platform::showAlert(title, message, {"OK"}); }

}  // namespace studio::fb
