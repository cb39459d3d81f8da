/*
 * Runs each upload through libcurl on its own thread and hands the outcome back to the thread that
 * polls. upload() files a Job in `jobs` and starts a worker; the worker stores its result and then
 * queues the job's id in `finished`. poll() takes the queued ids, joins each worker and calls its
 * onDone. Workers and main thread share only the `finished` queue, under the mutex, and each job's
 * atomic abort flag; the other job fields are handed over by thread start and join.
 */
#include "platform/ftp.h"

#include <curl/curl.h>

#include "platform/latelibs.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::ftp {
namespace {

// The worker holds a bare pointer to its Job, so a Job must stay alive until its thread has been
// joined. poll() and reset() both join before letting go of it.
struct Job {
    UploadId id = 0;
    Connection connection;
    std::string localPath, remotePath;
    DoneFn onDone;
    std::atomic<bool> abort{false};
    Result result;  // written by the worker before it reports
    std::thread worker;
};

std::mutex mutex;
std::deque<UploadId> finished;  // guarded by mutex
std::map<UploadId, std::shared_ptr<Job>> jobs;  // main thread only
UploadId nextId = 1;

void ensureGlobalInit() {
    static std::once_flag once;
    // Global setup runs once, before the first worker thread starts.
    std::call_once(once, [] { curlcalls::global_init(CURL_GLOBAL_DEFAULT); });
}

size_t readFile(char* buffer, size_t size, size_t count, void* user) {
    // fread counts items while libcurl expects bytes, hence the multiplication. A return of 0
    // tells libcurl that the file has ended.
    return std::fread(buffer, size, count, static_cast<std::FILE*>(user)) * size;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl give up the transfer, so an abort takes effect at the next
    // progress call and not at once.
    return static_cast<Job*>(user)->abort.load() ? 1 : 0;
}

// "ftp://host:port/%2Fa/b/c": the leading %2F makes the path absolute, each
// segment escaped on its own.
std::string uploadUrl(CURL* easy, const Connection& c, const std::string& remotePath) {
    std::string url = "ftp://" + c.host + ":" + std::to_string(c.port) + "/%2F";
    std::size_t start = remotePath.find_first_not_of('/');
    bool first = true;
    while (start != std::string::npos && start < remotePath.size()) {
        std::size_t end = remotePath.find('/', start);
        const std::string segment = remotePath.substr(start, end == std::string::npos ? end : end - start);
        if (!segment.empty()) {
            char* escaped = curlcalls::easy_escape(easy, segment.c_str(), static_cast<int>(segment.size()));
            if (!first) url += "/";
            url += escaped ? escaped : "";
            curlcalls::release(escaped);
            first = false;
        }
        start = end == std::string::npos ? end : end + 1;
    }
    return url;
}

bool safeRemotePath(const std::string& path) {
    // A trailing slash would leave no file name to store under.
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    for (char ch : path)
        if (ch == '\r' || ch == '\n') return false;
    return true;
}

Result run(Job& job) {
    const Connection& c = job.connection;
    if (c.host.empty()) return {false, "no FTP host"};
    if (!safeRemotePath(job.remotePath)) return {false, "bad remote path"};
    std::FILE* file = std::fopen(job.localPath.c_str(), "rb");
    if (!file) return {false, "cannot open " + job.localPath};
    CURL* easy = curlcalls::easy_init();
    if (!easy) {
        std::fclose(file);
        return {false, "cannot create transfer"};
    }
    // Starts empty so that a failure for which libcurl writes no text falls back to the general
    // message for its code.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = uploadUrl(easy, c, job.remotePath);
    curlcalls::easy_setopt(easy, CURLOPT_URL, url.c_str());
    curlcalls::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curlcalls::easy_setopt(easy, CURLOPT_USERNAME, c.user.c_str());
    curlcalls::easy_setopt(easy, CURLOPT_PASSWORD, c.password.c_str());
    curlcalls::easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curlcalls::easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);  // type I
    curlcalls::easy_setopt(easy, CURLOPT_READFUNCTION, readFile);
    curlcalls::easy_setopt(easy, CURLOPT_READDATA, file);
    // Keeps libcurl from using signals for timeouts, which act on the whole process and do not
    // suit worker threads.
    curlcalls::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl calls the progress function only when this is 0; without it the abort flag would go
    // unseen.
    curlcalls::easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curlcalls::easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
    curlcalls::easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
    curlcalls::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
    // Limits the whole transfer to two minutes, including the connection, which may take up to 20
    // seconds.
    curlcalls::easy_setopt(easy, CURLOPT_TIMEOUT_MS, 120000L);
    curlcalls::easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = curlcalls::easy_perform(easy);
    curlcalls::easy_cleanup(easy);
    std::fclose(file);
    if (code != CURLE_OK) return {false, errorBuffer[0] ? errorBuffer : curlcalls::easy_strerror(code)};
    return {true, ""};
}

void finish(const std::shared_ptr<Job>& job) {
    if (job->worker.joinable()) job->worker.join();
}

}  // namespace

UploadId upload(const Connection& connection, const std::string& localPath, const std::string& remotePath,
                DoneFn onDone) {
    ensureGlobalInit();
    auto job = std::make_shared<Job>();
    job->id = nextId++;
    job->connection = connection;
    job->localPath = localPath;
    job->remotePath = remotePath;
    job->onDone = std::move(onDone);
    jobs.emplace(job->id, job);
    Job* raw = job.get();
    job->worker = std::thread([raw] {
        // The result must be complete before the id is queued, because poll() reads it once it has
        // seen the id and joined the thread.
        raw->result = run(*raw);
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(raw->id);
    });
    return job->id;
}

std::size_t activeCount() { return jobs.size(); }

void poll() {
    std::deque<UploadId> batch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Taking the whole queue at once means that callbacks run without the mutex, so workers
        // can still report meanwhile.
        batch.swap(finished);
    }
    for (UploadId id : batch) {
        auto it = jobs.find(id);
        // An earlier callback in this batch may have called reset(), which empties `jobs`.
        if (it == jobs.end()) continue;
        std::shared_ptr<Job> job = it->second;
        // Removed before onDone runs, so activeCount() no longer includes this job and the
        // callback may start another upload. The local shared_ptr keeps the Job alive until then.
        jobs.erase(it);
        finish(job);
        if (job->onDone) job->onDone(job->result);
    }
}

void reset() {
    // All jobs are flagged before the first join, so they wind down side by side and not one after
    // another.
    for (auto& [id, job] : jobs) job->abort = true;
    for (auto& [id, job] : jobs) finish(job);
    jobs.clear();
    // Cleared after the joins, since a worker can queue its id right up to its end.
    std::lock_guard<std::mutex> lock(mutex);
    finished.clear();
}

}  // namespace platform::ftp
