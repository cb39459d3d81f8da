/*
 * Keeps three base folders and offers whole-file operations on paths. Each folder lives in a
 * function-local static with a ready flag: the first use works out the default, a setter overrides
 * it, and resetDirs clears the flag so the next use starts over. pathFor checks a name before
 * joining it to one of these folders. The folder state has no lock. Failures come back as false,
 * nullopt or an empty string.
 */
#include "platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::files {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (v && *v) ? std::string(v) : fallback;
}

std::string homeDir() {
    return envOr("HOME", ".");
}

std::string defaultResourceDir() {
    if (const char* v = std::getenv("WILDNEST_RESOURCES"); v && *v) return v;
#ifdef WILDNEST_RESOURCE_DIR
    return WILDNEST_RESOURCE_DIR;
#else
    return "./resources";
#endif
}

std::string defaultDocumentsDir() {
    // XDG asks for an absolute path; a relative XDG_DATA_HOME is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/wildnest";
    return homeDir() + "/.local/share/wildnest";
}

struct TempFolder {
    std::string path;
    bool ready = false;
    bool ours = false;  // made by this process: removed again at exit
    pid_t owner = 0;     // a forked child must not remove its parent's folder
    ~TempFolder() { drop(); }
    // Clears `ours` first, so a second call, such as the destructor's after a reset, does nothing.
    // `path` and `ready` stay as they are, and callers that go on using the object must update
    // them.
    void drop() {
        if (!ours) return;
        ours = false;
        if (owner != ::getpid()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TempFolder& tempFolder() {
    static TempFolder t;
    return t;
}

struct Folder {
    std::string path;
    bool ready = false;
};

Folder& resourceFolder() {
    static Folder f;
    return f;
}

Folder& documentsFolder() {
    static Folder f;
    return f;
}

void makeTempFolder(TempFolder& t) {
    // Trailing slashes are cut so that "/var/tmp//" becomes "/var/tmp"; a lone "/" is kept.
    std::string base = envOr("TMPDIR", "/tmp");
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/wildnest-" + std::to_string(::getpid()) + "-XXXXXX";
    t.ready = true;
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    if (::mkdtemp(pattern.data())) {
        t.path = pattern;
        t.ours = true;
        t.owner = ::getpid();
        return;
    }
    // No writable temporary folder: fall back to one inside the documents folder.
    t.path = documentsDir() + "/tmp";
    // `ours` stays false here, so this folder and its contents remain when the process exits.
    makeDirs(t.path);
}

// True when a name is safe to join to a folder: relative, no NUL, no ".." part.
bool staysInside(const std::string& name) {
    if (name.find('\0') != std::string::npos) return false;
    if (!name.empty() && name.front() == '/') return false;
    std::size_t start = 0;
    // The `<=` lets the loop end cleanly after the last part. In "a/.." the parts are "a" and
    // "..", and the second is refused; "..a" passes because whole parts are compared.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

const std::string& resourceDir() {
    Folder& f = resourceFolder();
    if (!f.ready) {
        f.path = defaultResourceDir();
        f.ready = true;
    }
    return f.path;
}

const std::string& documentsDir() {
    Folder& f = documentsFolder();
    if (!f.ready) {
        f.path = defaultDocumentsDir();
        f.ready = true;
        // The result is not checked: the path is returned even when the folder could not be made,
        // and later file calls report the failure.
        makeDirs(f.path);
    }
    return f.path;
}
// The reference points at the shared state, so a later setTempDir changes the text that a caller
// still holds.
const std::string& tempDir() {
    TempFolder& t = tempFolder();
    if (!t.ready) makeTempFolder(t);
    return t.path;
}

void setResourceDir(const std::string& dir) {
    resourceFolder().path = dir;
    resourceFolder().ready = true;
}

void setDocumentsDir(const std::string& dir) {
    makeDirs(dir);
    documentsFolder().path = dir;
    documentsFolder().ready = true;
}

void setTempDir(const std::string& dir) {
    makeDirs(dir);
    TempFolder& t = tempFolder();
    // drop() deletes the folder named by `path`, so it has to run before `path` is replaced.
    t.drop();
    t.path = dir;
    t.ready = true;
}

void resetDirs() {
    resourceFolder().ready = false;
    documentsFolder().ready = false;
    tempFolder().drop();
    tempFolder().ready = false;
}

const std::string& dirPath(BaseDir dir) {
    switch (dir) {
        case BaseDir::Documents: return documentsDir();
        case BaseDir::Temporary: return tempDir();
        case BaseDir::Resource: break;
    }
    return resourceDir();
}

std::string pathFor(const std::string& name, BaseDir dir) {
    if (!staysInside(name)) return {};
    // A copy, because the slash added below must not end up in the stored folder path.
    std::string base = dirPath(dir);
    if (name.empty()) return base;
    if (base.empty()) return name;
    if (base.back() != '/') base += '/';
    return base + name;
}

bool exists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> readFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // Folders and devices are refused here, since fopen can succeed on a directory and fail only
    // when it is read.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the stream is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

bool writeFile(const std::string& path, const std::string& content) {
    if (path.empty()) return false;
    // The temporary file sits in the same folder because rename cannot cross file systems. The
    // process id keeps two processes from writing to the same temporary name.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose flushes the remaining buffer, so a full disk may show up only here. It comes first in
    // the expression so that the stream is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

bool appendFile(const std::string& path, const std::string& content) {
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return (std::fclose(f) == 0) && ok;
}

bool removeFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // Also false when there was nothing to remove.
    return fs::remove(path, ec);
}

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return fs::is_directory(dir, ec);
}

}  // namespace platform::files
