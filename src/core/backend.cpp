/*
 * Builds the addresses of backend requests, sends them and handles their completion. A script name
 * and its parameters pass through backendQuery, which adds the game key, version and time, and
 * then through backendUrl, which encodes the whole query. Each reply comes back to
 * networkOnComplete, which sees to the dialog and the version notice before the caller's callback
 * runs. versionNoticeShown links the marker read at start, the notice itself and the reset.
 */
#include "core/backend.h"

#include "core/buildsettings.h"
#include "core/services.h"
#include "core/servertime.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/json.h"
#include "platform/net.h"
#include "platform/resets.h"

namespace core {

const std::string appVersion = "172";
bool versionNoticeShown = false;

std::string percentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, unsigned so that the shift below gives an index from 0 to 15. A space
    // becomes %20, and a two-byte UTF-8 letter becomes two such groups.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string backendParams(const std::vector<BackendParam>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string backendParams(std::initializer_list<BackendParam> pairs) {
    return backendParams(std::vector<BackendParam>(pairs));
}

std::string backendQuery(const std::string& params) {
    std::string q = "key=" + gamekey();
    if (!params.empty()) q += "&" + params;
    q += "&appversion=" + appVersion;
    q += "&rndval=" + std::to_string(platform::clock::now());
    return q;
}

std::string backendUrl(const std::string& script, const std::string& params) {
    // Base64 goes into the address as it is: "+", "/" and "=" are not escaped.
    return backendAddress() + "/mobilegames_backend/" + script + "?" +
           platform::crypto::base64Encode(backendQuery(params));
}

namespace {
bool isWholeNumber(const std::string& s) {
    // Eighteen digits fit a long long, so the stoll calls in isNewerVersion cannot overflow and
    // throw.
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

bool isNewerVersion(const std::string& theirs, const std::string& ours) {
    // As numbers 1000 is newer than 172; compared as text it would be older, because 0 sorts
    // before 7 in the second place.
    if (isWholeNumber(theirs) && isWholeNumber(ours)) return std::stoll(theirs) > std::stoll(ours);
    return theirs > ours;
}

void networkOnComplete(bool isError, const std::string& body, const BackendCallback& callback) {
    // Comes before the error check so that the dialog closes after a failed request as well.
    services().closeLoadingDialog();
    if (isError) return;
    if (auto reply = platform::parseJson(body); reply && reply->is_object()) {
        auto it = reply->find("appversion");
        // A version counts here when it is sent as text; a numeric appversion raises no notice.
        if (it != reply->end() && it->is_string() && isNewerVersion(it->get<std::string>()) && !versionNoticeShown &&
            !isNook && !isIPhone && !isKindle) {
            versionNoticeShown = true;
            updateNotification("update");
            services().notifyNewVersionAvailable();
        }
    }
    if (callback) callback(body);
}

void callToBackend(const std::string& script, const std::string& params, BackendCallback callback,
                   bool showIndicator) {
    callToBackend(script, params, std::move(callback), showIndicator, {});
}

void callToBackend(const std::string& script, const std::string& params, BackendCallback callback,
                   bool showIndicator, std::function<void()> onNetworkError) {
    platform::net::Request req;
    req.url = backendUrl(script, params);
    req.connectTimeoutMs = 20000;
    req.timeoutMs = 60000;
    platform::net::send(std::move(req), [callback = std::move(callback), onNetworkError = std::move(onNetworkError)](
                                            const platform::net::Response& r) {
        networkOnComplete(r.isError, r.body, callback);
        // networkOnComplete has skipped the callback on an error, so for one request either
        // callback or onNetworkError runs, not both.
        if (r.isError && onNetworkError) onNetworkError();
    });
    // Opened after the request has started; the dialog is single.
    if (showIndicator) services().showLoadingDialog();
}

void initBackendClient() { versionNoticeShown = isAlreadyNotified("update"); }

void resetBackendClient() { versionNoticeShown = false; }

const platform::ResetRegistration backendReset{platform::ResetOrder::Core, "core.backend", resetBackendClient};

}  // namespace core
