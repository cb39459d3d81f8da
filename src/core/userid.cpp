#include "core/userid.h"

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/resets.h"

namespace core {
namespace UserID {
namespace {

platform::Json record = platform::Json::object();

std::string filePath() { return platform::files::pathFor("userinfo.txt", platform::BaseDir::Documents); }

std::string idIn(const platform::Json& r) { return platform::jsonString(platform::jsonGet(r, "uid")); }

// The file's object, when it can be read and decodes as one.
bool readFile() {
    std::string path = filePath();
    if (path.empty()) return false;
    auto text = platform::files::readFile(path);
    if (!text) return false;
    auto parsed = platform::parseJson(*text);
    if (!parsed || !parsed->is_object()) return false;
    record = std::move(*parsed);
    return true;
}

bool writeFile() {
    std::string path = filePath();
    if (!path.empty() && platform::files::writeFile(path, platform::toJson(record))) return true;
    printDebug("userinfo.txt: cannot write " + path);
    return false;
}

// MD5 of the time, a random number and a per-run text. The per-run text carries
// secure random bytes: the backend knows players only by this id, so it must
// not be guessable.
std::string makeId() {
    std::string seed = std::to_string(platform::clock::now()) + std::to_string(platform::rnd::integer(10000, 9999999)) +
                       platform::crypto::hexEncode(platform::crypto::randomBytes(16));
    return platform::crypto::md5Hex(seed);
}

// The id already stored in the player row, if any.
std::string storedDeviceId() {
    if (!db.isOpen()) return "";
    auto rows = db.query("SELECT deviceid FROM player LIMIT 1");
    return rows.empty() ? "" : platform::db::asText(rows.front(), "deviceid");
}

}  // namespace

std::string get() {
    std::string id = idIn(record);
    if (!id.empty()) return id;
    readFile();
    id = idIn(record);
    if (!id.empty()) return id;

    id = makeId();
    record["uid"] = id;
    if (!writeFile()) {
        // Keep the identity the database already knows instead of a new one each launch.
        std::string known = storedDeviceId();
        if (!known.empty()) {
            printDebug("userinfo.txt: using the player row's id");
            id = known;
            record["uid"] = id;
        }
    }
    return id;
}

void update(const std::string& id) {
    readFile();
    record["uid"] = id;
    writeFile();
}

void reset() { record = platform::Json::object(); }

}  // namespace UserID

void loadPlayerID() {
    playerID = UserID::get();
    currentZooOwner = playerID;
}

const platform::ResetRegistration useridReset{platform::ResetOrder::Core, "core.userid", UserID::reset};

}  // namespace core
