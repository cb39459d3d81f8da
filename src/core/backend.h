// The one road to the game backend: a GET of "<backend>/mobilegames_backend/<script>?<Base64 query>".
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace core {

// The app's version, sent with every request and compared with replies.
extern const std::string appVersion;
// True once the new-version notice may no longer be raised in this run.
extern bool versionNoticeShown;

using BackendCallback = std::function<void(const std::string& body)>;

// Builds a parameter text "name=value&name=value" in the given order. Values are
// percent-encoded (letters, digits and "-._~" stay as they are), so a typed text
// holding "&" or "=" can never add or replace a parameter. Names are fixed texts.
using BackendParam = std::pair<std::string, std::string>;
std::string backendParams(std::initializer_list<BackendParam> pairs);
std::string backendParams(const std::vector<BackendParam>& pairs);
std::string percentEncode(const std::string& value);

// The query text before encoding: "key=<gamekey>[&<params>]&appversion=172&rndval=<now>".
std::string backendQuery(const std::string& params);
// The full request address for a script and parameter text.
std::string backendUrl(const std::string& script, const std::string& params);

// Sends the request; the callback gets the reply body unchanged (JSON or not).
// A network error only closes the loading dialog: the callback is not called.
void callToBackend(const std::string& script, const std::string& params, BackendCallback callback = {},
                   bool showIndicator = true);
// Same, and onNetworkError runs when no reply arrives (the catalogue refresh
// needs to go on without one).
void callToBackend(const std::string& script, const std::string& params, BackendCallback callback,
                   bool showIndicator, std::function<void()> onNetworkError);

// Completion of one request: closes the loading dialog, checks the reply for a
// newer app version, then calls the callback. Public for tests.
void networkOnComplete(bool isError, const std::string& body, const BackendCallback& callback);

// Whether a reply's version is newer than ours: as whole numbers when both are,
// otherwise by text.
bool isNewerVersion(const std::string& theirs, const std::string& ours = appVersion);

// Reads the "update" marker: no notice in a run that starts on a day it was raised.
void initBackendClient();
void resetBackendClient();

}  // namespace core
