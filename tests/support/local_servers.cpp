/*
 * Runs helper servers as child processes and learns their ports by reading what they print. Each
 * start() assembles a command line and hands it to launch(), which spawns the program with its
 * output going to a log file and polls that file until the address appears. pid_ ties the steps
 * together: it is positive while a child is owned and -1 once that child has been reaped. A failed
 * start leaves its reason in error_.
 */
#include "support/local_servers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// A file that cannot be opened reads as an empty string, so launch() can poll without checking for
// the log first.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

LocalServer::~LocalServer() { stop(); }

// Asks politely first: SIGTERM, then up to 200 checks 10 ms apart, about two seconds, before
// SIGKILL.
void LocalServer::stop() {
    // kill() treats zero and negative ids as process groups or as every process it may signal, so
    // an unset pid_ must not get past this line.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        // waitpid also reaps the child, so no zombie stays behind.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool LocalServer::launch(const std::vector<std::string>& argv, const std::string& logPath,
                         const std::string& marker) {
    // pid_ is overwritten below, so a child from an earlier launch has to be ended while its id is
    // still known.
    stop();
    port_ = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC removes the output of an earlier run, whose marker line would otherwise give an old
    // port. Descriptor 1 must be opened before it is duplicated to 2.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the spawn call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error_ = "cannot run " + argv[0] + " (run tools/setup.sh)";
        return false;
    }
    pid_ = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = readAll(logPath);
        if (auto at = log.find(marker); at != std::string::npos) {
            // "<marker>127.0.0.1:<port>"
            auto colon = log.find(':', at + marker.size());
            if (colon != std::string::npos) {
                // atoi gives 0 when no digit follows the colon yet, and the loop then reads the
                // log again.
                port_ = std::atoi(log.c_str() + colon + 1);
                if (port_ > 0) return true;
            }
        }
        int status = 0;
        // A child that has already exited is reaped here, and pid_ is cleared so that a later
        // stop() does not signal an id the system may have reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = argv[0] + " ended at start (run tools/setup.sh); its output:\n" + log;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = argv[0] + " did not report its port in time; its output:\n" + readAll(logPath);
    stop();
    return false;
}

bool FtpServer::start(const std::string& root, const std::string& user, const std::string& password) {
    // Debian's python3-pyftpdlib belongs to the system's interpreter.
    const std::string python = fileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Port 0 lets the system pick a free port, which launch() then finds in the log. For a root of
    // "/tmp/ftp" the log is "/tmp/ftp.log", beside the served folder and not in it.
    return launch({python, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-w", "-d", root, "-u", user, "-P",
                   password},
                  root + ".log", "starting FTP server on ");
}

bool S3Server::start(const std::string& dataDir, const std::string& bucket) {
    const std::string script = std::string(WILDNEST_SOURCE_DIR) + "/tools/s3server/node_modules/s3rver/bin/s3rver.js";
    // Checked before launching so that the error names the absent script instead of showing node's
    // own output.
    if (!fileExists(script)) {
        error_ = "the S3 test server is not installed (" + script + "): run tools/setup.sh";
        return false;
    }
    return launch({"node", script, "-d", dataDir, "-a", "127.0.0.1", "-p", "0", "--service-endpoint", "localhost",
                   "--configure-bucket", bucket},
                  dataDir + ".log", "S3rver listening on ");
}

}  // namespace testsupport
