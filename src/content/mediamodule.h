// The asset manager: where an image or a sprite layout is to be loaded from.
//
// A name on the built-in list is answered with the resource folder; a name
// fetched before with the documents folder; any other name is fetched once
// from the backend's images folder, stored in the documents folder under its
// own name and remembered in table `imagetrack` of data.db (through a
// connection of this module's own), so later requests, in this run or the
// next, are answered at once.
//
// Names become file names and address parts only when they are plain file
// names (isPlainFileName); any other name is answered "not found" at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display.h"  // BaseDir

namespace content::mediamodule {

// ok true with the folder that holds the file; ok false with no folder when
// the file cannot be had.
using DownloadCallback = std::function<void(bool ok, std::optional<platform::BaseDir> directory)>;

// Calls `callback` exactly once: before returning for a built-in or already
// fetched name (and for a name that is not a plain file name), otherwise when
// the transfer ends. Requests for a name whose transfer is queued or running
// share it and are answered in the order they were made. At most five image
// transfers run at once (the rest wait their turn, first come first served);
// layouts (".lua") are sent at once. A transfer counts only when the reply has
// a 2xx status and a non-empty body, and an image must decode as a picture; a
// layout reply's `sprite` text must read as a layout.
void downloadFile(const std::string& name, DownloadCallback callback);

// The folder of a built-in or fetched name, or nothing (also while the name's
// transfer runs). Never starts a transfer.
std::optional<platform::BaseDir> getFileDirectory(const std::string& name);

// The built-in test (the built-in file list).
bool isBuiltInFile(const std::string& name);

// A bare file name of letters, digits, ".", "_", "-" and blanks, without ".."
// and with something before its ending ".png", ".jpg" or ".lua".
bool isPlainFileName(const std::string& name);
// A name ending in ".lua" is a sprite layout; every other name an image.
bool isLayoutName(const std::string& name);

// Request addresses under the backend's images folder (the name percent-encoded):
// an image "<backend>/mobilegames_backend/images/<name>", a layout
// "<backend>/mobilegames_backend/images/getcloudfile2.php?i=<name>&rndval=<unix time>".
std::string imageUrl(const std::string& name);
std::string layoutUrl(const std::string& name);
// The layout text a "getcloudfile2.php" reply carries in `sprite`, when it
// reads as a layout; nothing otherwise.
std::optional<std::string> layoutFromReply(const std::string& body);

// Back to the state before the first request: transfers cancelled (their
// callers are not answered), records, waiting lists and queue forgotten, the
// transfer counter at 0 and the database connection closed.
void resetMediaModule();

}  // namespace content::mediamodule
