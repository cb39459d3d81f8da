/*
 * Decides which folder holds an image or layout and fetches names that neither the built-in list
 * nor the stored records know. A request registers its caller under the name, then starts a
 * transfer or, for images beyond the limit, waits in a queue. The completion handler checks the
 * reply, stores and records the file and answers the waiting callers; an ended image transfer then
 * starts the next one queued. State sits in one static record that opens the database on first
 * use, and a reset empties it so that the next request starts afresh.
 */
#include "content/mediamodule.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "content/builtinfiles.h"
#include "content/sheetlayouts.h"
#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/resets.h"
#include "platform/sprites.h"

namespace content::mediamodule {

namespace {

// The `imagepath` value that marks a file as fetched. It stays in the database between runs, so if
// this text changes, older rows no longer match in recordedInDocuments and their files are fetched
// again.
constexpr const char* kDocumentsPlace = "d";
constexpr long long kMaxImageTransfers = 5;

struct State {
    bool setUp = false;
    platform::db::Database db;
    bool loaded = false;
    std::map<std::string, std::string> imagesTrack;                   // name -> place
    // An entry here also marks the name's transfer as queued or running: downloadFile joins an
    // existing entry instead of sending a second request.
    std::map<std::string, std::vector<DownloadCallback>> pendingCallbacks;  // name -> callers, in order
    std::deque<std::string> downloadQueue;                             // images waiting for a slot
    std::map<std::string, platform::net::RequestId> transfers;         // running, by name
    unsigned generation = 0;                                           // counts resets
};

State& st() {
    static State s;
    return s;
}

void setUp() {
    auto& s = st();
    if (s.setUp) return;
    // Set before opening, so a failed open is not tried again until resetMediaModule clears the
    // flag.
    s.setUp = true;
    if (!s.db.open(platform::files::pathFor("data.db", platform::BaseDir::Documents))) {
        core::printDebug("mediamodule: cannot open data.db: " + s.db.lastError());
        return;
    }
    s.db.exec("CREATE TABLE IF NOT EXISTS imagetrack (id INTEGER PRIMARY KEY, imagename, imagepath)");
}

std::map<std::string, std::string> getImagesTrack() {
    std::map<std::string, std::string> track;
    for (const auto& row : st().db.query("SELECT imagename, imagepath FROM imagetrack")) {
        // Later rows of a name win.
        track[platform::db::asText(row, "imagename")] = platform::db::asText(row, "imagepath");
    }
    return track;
}

void loadRecords() {
    setUp();
    auto& s = st();
    if (s.loaded) return;
    s.loaded = true;
    s.imagesTrack = getImagesTrack();
}

void addImageTrack(const std::string& name, const std::string& place) {
    // Remembered in memory even when the row cannot be written (the table may be gone).
    st().db.run("INSERT INTO imagetrack (imagename, imagepath) VALUES (?, ?)", {name, place});
    st().imagesTrack[name] = place;
}

bool recordedInDocuments(const std::string& name) {
    auto it = st().imagesTrack.find(name);
    return it != st().imagesTrack.end() && it->second == kDocumentsPlace;
}

std::string documentsPath(const std::string& name) {
    return platform::files::pathFor(name, platform::BaseDir::Documents);
}

// True only for a file that is there and holds nothing.
bool isEmptyFile(const std::string& path) {
    // The error_code overloads report through `ec` instead of throwing, and a size that cannot be
    // read counts as not empty.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto size = std::filesystem::file_size(path, ec);
    return !ec && size == 0;
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    bool removed = std::filesystem::remove(path, ec);
    if (ec) core::printDebug("mediamodule: cannot delete " + path + ": " + ec.message());
    return removed;
}

// Whether a file in the documents folder is usable as the named file.
bool usableFile(const std::string& name, const std::string& path) {
    if (isLayoutName(name)) {
        auto text = platform::files::readFile(path);
        return text && sheetlayouts::parseSpriteSheetData(*text).has_value();
    }
    return platform::pictureSize(path).has_value();
}

void startImageTransfer(const std::string& name);

// Ends a name's transfer: answers every waiting caller, in order, alike.
void answer(const std::string& name, bool ok) {
    auto& s = st();
    s.transfers.erase(name);
    auto it = s.pendingCallbacks.find(name);
    if (it == s.pendingCallbacks.end()) return;
    // Moving the list into a local keeps the loop below valid when a callback calls downloadFile
    // or resetMediaModule, both of which change the map.
    auto callers = std::move(it->second);
    // A request made while the callers are answered is a new request.
    s.pendingCallbacks.erase(it);
    core::printDebug("mediamodule: " + name + (ok ? " is ready" : " is not available"));
    for (auto& cb : callers) {
        if (!cb) continue;
        if (ok)
            cb(true, platform::BaseDir::Documents);
        else
            cb(false, std::nullopt);
    }
}

void imageTransferEnded() {
    core::addDownloadCounter(-1);
    auto& s = st();
    if (s.downloadQueue.empty()) return;
    // Copied, because pop_front destroys the string that front() refers to.
    std::string next = s.downloadQueue.front();
    s.downloadQueue.pop_front();
    // Counted when it was queued.
    startImageTransfer(next);
}

// No reply at all: a usable file of that name already in the documents folder
// is taken as the download; an empty one is deleted.
void onNetworkError(const std::string& name) {
    core::printDebug("network error for " + name);
    std::string path = documentsPath(name);
    bool ok = false;
    if (platform::files::exists(path)) {
        if (isEmptyFile(path)) {
            removeFile(path);
        } else if (usableFile(name, path)) {
            addImageTrack(name, kDocumentsPlace);
            ok = true;
        }
    }
    answer(name, ok);
}

void onImageComplete(const std::string& name, const std::string& tempPath, const platform::net::Response& r) {
    // Taken before answer() runs the callers. If one of them calls resetMediaModule, the number
    // moves on, say from 3 to 4, and imageTransferEnded is skipped; otherwise the counter just set
    // to 0 would drop to -1.
    unsigned generation = st().generation;
    if (r.isError) {
        removeFile(tempPath);
        onNetworkError(name);
    } else {
        std::string path = documentsPath(name);
        // A server's error page can also arrive as a complete transfer, so status, size and
        // decoding are all checked, and on the temporary file: an unusable download does not
        // replace a file already stored under the name.
        bool ok = r.status >= 200 && r.status < 300 && platform::files::exists(tempPath) && !isEmptyFile(tempPath) &&
                  platform::pictureSize(tempPath).has_value();
        if (ok) {
            std::error_code ec;
            std::filesystem::rename(tempPath, path, ec);
            ok = !ec;
        }
        if (ok) {
            addImageTrack(name, kDocumentsPlace);
        } else {
            core::printDebug("mediamodule: " + name + " came back unusable (status " + std::to_string(r.status) + ")");
            removeFile(tempPath);
        }
        answer(name, ok);
    }
    // A caller that reset the module meanwhile has already let go of the counter and the queue.
    if (st().generation == generation) imageTransferEnded();
}

// Layouts are not added to the transfer counter, so no path here calls imageTransferEnded. The
// reply wraps the layout in JSON and only the inner text is written; a failed write is answered
// like an unusable reply.
void onLayoutComplete(const std::string& name, const platform::net::Response& r) {
    if (r.isError) {
        onNetworkError(name);
        return;
    }
    bool ok = false;
    if (r.status >= 200 && r.status < 300 && !r.body.empty())
        if (auto text = layoutFromReply(r.body)) ok = platform::files::writeFile(documentsPath(name), *text);
    if (ok)
        addImageTrack(name, kDocumentsPlace);
    else
        core::printDebug("mediamodule: no usable layout in the reply for " + name);
    answer(name, ok);
}

void startImageTransfer(const std::string& name) {
    std::string tempPath = documentsPath(name) + ".download";
    core::printDebug("mediamodule: downloading " + name);
    // The lambda holds copies of both strings, since `name` may refer to a string that is gone
    // when the reply arrives.
    auto id = platform::net::download(imageUrl(name), tempPath, [name, tempPath](const platform::net::Response& r) {
        onImageComplete(name, tempPath, r);
    });
    st().transfers[name] = id;
}

void startLayoutTransfer(const std::string& name) {
    platform::net::Request req;
    req.url = layoutUrl(name);
    core::printDebug("mediamodule: fetching layout " + name);
    auto id = platform::net::send(req, [name](const platform::net::Response& r) { onLayoutComplete(name, r); });
    st().transfers[name] = id;
}

std::string imagesFolder() { return core::backendAddress() + "/mobilegames_backend/images/"; }

}  // namespace

bool isPlainFileName(const std::string& name) {
    static const char* endings[] = {".png", ".jpg", ".lua"};
    bool ending = false;
    for (const char* e : endings) {
        std::string_view ev(e);
        // The name must be longer than the ending, so ".png" (4 characters) is refused and "a.png"
        // (5) passes. The comparison is case-sensitive: "a.PNG" fails.
        if (name.size() > ev.size() && name.compare(name.size() - ev.size(), ev.size(), ev) == 0) ending = true;
    }
    if (!ending || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

bool isLayoutName(const std::string& name) { return name.ends_with(".lua"); }

std::string imageUrl(const std::string& name) { return imagesFolder() + core::percentEncode(name); }

std::string layoutUrl(const std::string& name) {
    // The time makes the address change from one second to the next, so a cache keyed by address
    // does not answer with an older layout.
    return imagesFolder() + "getcloudfile2.php?i=" + core::percentEncode(name) +
           "&rndval=" + std::to_string(platform::clock::now());
}

std::optional<std::string> layoutFromReply(const std::string& body) {
    auto reply = platform::parseJson(body);
    // A body that is not JSON gives a default value here, which is no string and ends in nullopt
    // like a missing `sprite`. The conditional yields a temporary, whose life the reference
    // extends.
    const auto& sprite = reply ? platform::jsonGet(*reply, "sprite") : platform::Json();
    if (!sprite.is_string()) return std::nullopt;
    std::string text = sprite.get<std::string>();
    // The layout text is kept as it came, once it reads as a layout.
    if (!sheetlayouts::parseSpriteSheetData(text)) return std::nullopt;
    return text;
}

bool isBuiltInFile(const std::string& name) { return builtinfiles::isBuiltInFile(name); }

void downloadFile(const std::string& name, DownloadCallback callback) {
    auto answerNow = [&](bool ok, std::optional<platform::BaseDir> dir) {
        if (callback) callback(ok, dir);
    };
    if (!isPlainFileName(name)) {
        core::printDebug("mediamodule: refused the file name \"" + name + "\"");
        answerNow(false, std::nullopt);
        return;
    }
    loadRecords();
    // Asked before the records, so a shipped file wins over a downloaded one of the same name;
    // getFileDirectory keeps the same order.
    if (isBuiltInFile(name)) {
        answerNow(true, platform::BaseDir::Resource);
        return;
    }
    if (recordedInDocuments(name)) {
        answerNow(true, platform::BaseDir::Documents);
        return;
    }
    auto& s = st();
    if (auto it = s.pendingCallbacks.find(name); it != s.pendingCallbacks.end()) {
        it->second.push_back(std::move(callback));
        return;
    }
    // Registered before the transfer starts, so that answer() finds the caller. An empty callback
    // is stored too and skipped there.
    s.pendingCallbacks[name].push_back(std::move(callback));
    if (isLayoutName(name)) {
        startLayoutTransfer(name);
        return;
    }
    // Running and waiting images both count. With five running, a sixth raises the counter to 6,
    // and 6 > 5 puts it in the queue; when one ends, the counter falls to 5 and imageTransferEnded
    // starts the sixth without counting it again.
    core::addDownloadCounter(1);
    if (core::downloadCounter > kMaxImageTransfers) {
        core::printDebug("mediamodule: " + name + " waits for a free transfer");
        s.downloadQueue.push_back(name);
    } else {
        startImageTransfer(name);
    }
}

std::optional<platform::BaseDir> getFileDirectory(const std::string& name) {
    if (!isPlainFileName(name)) return std::nullopt;
    loadRecords();
    if (isBuiltInFile(name)) return platform::BaseDir::Resource;
    if (recordedInDocuments(name)) return platform::BaseDir::Documents;
    return std::nullopt;
}

void resetMediaModule() {
    auto& s = st();
    for (auto& [name, id] : s.transfers) platform::net::cancel(id);
    // Waiting images were counted as well, so the whole value is taken off: five running and two
    // waiting add -7 and leave 0.
    core::addDownloadCounter(-core::downloadCounter);
    s.transfers.clear();
    s.pendingCallbacks.clear();
    s.downloadQueue.clear();
    s.imagesTrack.clear();
    // Has to go together with the emptied map: with `loaded` still true the rows would not be read
    // again, and files fetched earlier would look unknown.
    s.loaded = false;
    s.db.close();
    s.setUp = false;
    ++s.generation;
}

const platform::ResetRegistration mediamoduleReset{platform::ResetOrder::Content, "content.mediamodule",
                                                   resetMediaModule};

}  // namespace content::mediamodule
