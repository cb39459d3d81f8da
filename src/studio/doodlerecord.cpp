/*
 * Turns a drawing's moves into one flat text and back, and keeps such texts in a database table
 * under the drawing's id. Writing closes a field with "*" and a move with "!", so reading cuts at
 * "*!" first and then at "*". createDoodlesTable has to run before the functions that store,
 * delete or make ids, since they use the table. New ids are checked against the table and against
 * a set kept for this run, which covers drawings not stored yet.
 */
#include "studio/doodlerecord.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/database.h"
#include "core/gamestate.h"
#include "platform/clock.h"

namespace studio {

namespace {

std::set<std::string>& idsMade() {
    static std::set<std::string> ids;
    return ids;
}

bool isStored(const std::string& doodleid) {
    return !core::db.query("SELECT id FROM doodles WHERE doodleid = ?", {doodleid}).empty();
}

}  // namespace

std::string formatNumber(double n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", n);
    return buf;
}

// Only the leading number counts: "12abc" gives 12, while "abc" and the empty text leave `end` at
// `begin` and give the fallback.
double numberOf(const DoodleValue& v, double fallback) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    const std::string& s = std::get<std::string>(v);
    const char* begin = s.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    return end == begin ? fallback : d;
}

std::string textOf(const DoodleValue& v) {
    if (const double* d = std::get_if<double>(&v)) return formatNumber(*d);
    return std::get<std::string>(v);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator would be found at the same place again and again, so the loop below would
    // not end.
    if (separator.empty()) return {text};
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::string movesToText(const DoodleMoves& moves) {
    std::string out;
    for (const DoodleMove& m : moves) {
        for (const DoodleValue* v : {&m.x, &m.y, &m.red, &m.green, &m.blue}) out += textOf(*v) + "*";
        out += formatNumber(m.tool) + "*";
        for (const DoodleValue* v : {&m.image, &m.xScale, &m.yScale, &m.rotation}) out += textOf(*v) + "*";
        // The display objects are never written.
        out += " * *";
        out += (m.phase.empty() ? std::string(" ") : m.phase) + "*";
        out += "!";
    }
    return out;
}

DoodleMoves textToMoves(const std::string& text) {
    DoodleMoves moves;
    std::vector<std::string> parts = Split(text, "*!");
    // Split returns at least one part even for an empty text, so there is something to remove.
    parts.pop_back();  // the rest after the last "*!"
    for (const std::string& part : parts) {
        // The cut at "*!" took the last "*" along, so a complete move gives 13 parts: f[10] and
        // f[11] are the two blanks and f[12] is the phase.
        std::vector<std::string> f = Split(part, "*");
        f.resize(13);  // a short move reads its missing fields as empty texts
        DoodleMove m;
        m.x = f[0];
        m.y = f[1];
        m.red = f[2];
        m.green = f[3];
        m.blue = f[4];
        const char* begin = f[5].c_str();
        char* end = nullptr;
        const double tool = std::strtod(begin, &end);
        // A tool that is no number draws nothing.
        m.tool = end == begin ? kNoTool : static_cast<int>(tool);
        m.image = f[6];
        m.xScale = f[7];
        m.yScale = f[8];
        m.rotation = f[9];
        m.phase = f[12];
        moves.push_back(std::move(m));
    }
    return moves;
}

void createDoodlesTable() {
    core::db.exec(
        "CREATE TABLE IF NOT EXISTS doodles (id INTEGER PRIMARY KEY, doodleid TEXT, doodleversion INTEGER, "
        "doodleinfo TEXT, doodlename TEXT)");
}

bool updateDoodle(const std::string& doodleid, const std::string& text) {
    // An update keeps the version and name of the row; a new row starts with version 1 and an
    // empty name.
    if (isStored(doodleid))
        return core::db.run("UPDATE doodles SET doodleinfo = ? WHERE doodleid = ?", {text, doodleid});
    return core::db.run(
        "INSERT INTO doodles (doodleid, doodleversion, doodleinfo, doodlename) VALUES (?, 1, ?, '')",
        {doodleid, text});
}

void deleteDoodle(const std::string& doodleid) {
    core::db.run("DELETE FROM doodles WHERE doodleid = ?", {doodleid});
}

std::string newDoodleId() {
    const std::string base = core::playerID + std::to_string(platform::clock::now());
    std::string id = base;
    for (int n = 2; idsMade().count(id) || isStored(id); ++n) id = base + "-" + std::to_string(n);
    idsMade().insert(id);
    return id;
}

void resetDoodleIds() { idsMade().clear(); }

}  // namespace studio
