/*
 * Loads libcurl and SDL_mixer at run time, so the program can start without them. Each namespace
 * has an enum of functions, a table of symbol names and a table of addresses filled by openLibrary
 * on the first call. A wrapper asks fn() for its typed pointer, which opens the library when
 * needed, and then either forwards the call or returns a failure value. Loading is all or nothing:
 * one missing symbol makes every wrapper of that library report failure.
 */
#include "platform/latelibs.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

// Opens the first of the names that loads and resolves `symbols` from it;
// nullptr (the reason logged once) when none loads or a symbol is missing.
template <std::size_t N>
void* openLibrary(const char* what, std::initializer_list<const char*> names, void* (&symbols)[N],
                  const char* const (&symbolNames)[N]) {
    void* lib = nullptr;
    // RTLD_NOW makes a library with unresolved functions fail here and not at a later call;
    // RTLD_LOCAL keeps its symbols from being used by libraries loaded afterwards.
    for (const char* name : names)
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) {
        // dlerror describes the latest failure, so the log names the reason for the last name
        // tried.
        SDL_Log("%s: cannot be loaded (%s)", what, dlerror());
        return nullptr;
    }
    for (std::size_t i = 0; i < N; ++i)
        if (!(symbols[i] = dlsym(lib, symbolNames[i]))) {
            SDL_Log("%s: lacks %s", what, symbolNames[i]);
            // Addresses already stored in `symbols` go stale here. They are not called, because
            // open() then reports failure and fn() returns null.
            dlclose(lib);
            return nullptr;
        }
    return lib;
}

}  // namespace

namespace curlcalls {

namespace {

// The order must match kNames, since each value indexes both the names and the loaded addresses. A
// new function needs its entry at the same position in both.
enum Fn {
    GlobalInit, EasyInit, EasySetopt, EasyPerform, EasyCleanup, EasyGetinfo, EasyStrerror, EasyEscape, Free,
    SlistAppend, SlistFreeAll, MultiInit, MultiAddHandle, MultiRemoveHandle, MultiPerform, MultiPoll,
    MultiInfoRead, MultiCleanup, kCount
};
constexpr const char* kNames[kCount] = {
    "curl_global_init", "curl_easy_init", "curl_easy_setopt", "curl_easy_perform", "curl_easy_cleanup",
    "curl_easy_getinfo", "curl_easy_strerror", "curl_easy_escape", "curl_free", "curl_slist_append",
    "curl_slist_free_all", "curl_multi_init", "curl_multi_add_handle", "curl_multi_remove_handle",
    "curl_multi_perform", "curl_multi_poll", "curl_multi_info_read", "curl_multi_cleanup"};

void* fns[kCount];

bool open() {
    // Transfers run on worker threads too (the FTP upload): opened once for all.
    static std::once_flag once;
    static bool ok = false;
    // Threads arriving during the first call wait until it is done, so they find the table
    // complete. A failure is remembered too and is not retried.
    std::call_once(once, [] { ok = openLibrary("libcurl", {"libcurl.so.4", "libcurl-gnutls.so.4"}, fns, kNames); });
    return ok;
}

// F must be the exact C signature of the function chosen by `f`; the cast is unchecked, and a
// mismatch would show only when the call goes wrong.
template <class F>
F fn(Fn f) {
    return open() ? reinterpret_cast<F>(fns[f]) : nullptr;
}

}  // namespace

CURLcode global_init(long flags) {
    auto f = fn<CURLcode (*)(long)>(GlobalInit);
    // The library's own error code stands for a failed load, so callers need no separate check.
    return f ? f(flags) : CURLE_FAILED_INIT;
}
CURL* easy_init() {
    auto f = fn<CURL* (*)()>(EasyInit);
    return f ? f() : nullptr;
}
CURLcode easy_perform(CURL* easy) {
    auto f = fn<CURLcode (*)(CURL*)>(EasyPerform);
    return f ? f(easy) : CURLE_FAILED_INIT;
}
void easy_cleanup(CURL* easy) {
    if (auto f = fn<void (*)(CURL*)>(EasyCleanup)) f(easy);
}
const char* easy_strerror(CURLcode code) {
    auto f = fn<const char* (*)(CURLcode)>(EasyStrerror);
    // Gives a readable reason even without the library, for callers that put this text in their
    // error result.
    return f ? f(code) : "the network library cannot be loaded";
}
char* easy_escape(CURL* easy, const char* text, int length) {
    auto f = fn<char* (*)(CURL*, const char*, int)>(EasyEscape);
    return f ? f(easy, text, length) : nullptr;
}
// Text from easy_escape has to be returned here, to the allocator that made it, and not to delete.
void release(void* p) {
    if (auto f = fn<void (*)(void*)>(Free)) f(p);
}
curl_slist* slist_append(curl_slist* list, const char* line) {
    auto f = fn<curl_slist* (*)(curl_slist*, const char*)>(SlistAppend);
    // Without the library the list comes back unchanged, while libcurl itself returns null when
    // appending fails.
    return f ? f(list, line) : list;
}
void slist_free_all(curl_slist* list) {
    if (auto f = fn<void (*)(curl_slist*)>(SlistFreeAll)) f(list);
}
CURLM* multi_init() {
    auto f = fn<CURLM* (*)()>(MultiInit);
    return f ? f() : nullptr;
}
CURLMcode multi_add_handle(CURLM* multi, CURL* easy) {
    auto f = fn<CURLMcode (*)(CURLM*, CURL*)>(MultiAddHandle);
    // The multi wrappers that return a code report a failed load as an internal error, which a
    // loop checking for CURLM_OK treats as a stop.
    return f ? f(multi, easy) : CURLM_INTERNAL_ERROR;
}
CURLMcode multi_remove_handle(CURLM* multi, CURL* easy) {
    auto f = fn<CURLMcode (*)(CURLM*, CURL*)>(MultiRemoveHandle);
    return f ? f(multi, easy) : CURLM_INTERNAL_ERROR;
}
CURLMcode multi_perform(CURLM* multi, int* running) {
    auto f = fn<CURLMcode (*)(CURLM*, int*)>(MultiPerform);
    return f ? f(multi, running) : CURLM_INTERNAL_ERROR;
}
CURLMcode multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready) {
    auto f = fn<CURLMcode (*)(CURLM*, curl_waitfd*, unsigned, int, int*)>(MultiPoll);
    return f ? f(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}
CURLMsg* multi_info_read(CURLM* multi, int* left) {
    auto f = fn<CURLMsg* (*)(CURLM*, int*)>(MultiInfoRead);
    return f ? f(multi, left) : nullptr;
}
CURLMcode multi_cleanup(CURLM* multi) {
    auto f = fn<CURLMcode (*)(CURLM*)>(MultiCleanup);
    return f ? f(multi) : CURLM_INTERNAL_ERROR;
}

namespace detail {
// Hands out the pointer itself because curl_easy_setopt takes variable arguments, which a plain
// wrapper could not pass on. It is null when the library cannot be opened.
SetOpt setopt() { return fn<SetOpt>(EasySetopt); }
GetInfo getinfo() { return fn<GetInfo>(EasyGetinfo); }
}  // namespace detail

}  // namespace curlcalls

namespace mixcalls {

namespace {

// As with the libcurl table, the order must match kNames below.
enum Fn {
    Open, Close, Query, Allocate, Hook, LoadWav, LoadMus, FreeCh, FreeMus, PlayCh, PlayMus, IsPlaying, HaltCh,
    HaltMus, Duration, MusicType, kCount
};
constexpr const char* kNames[kCount] = {
    "Mix_OpenAudio",  "Mix_CloseAudio",      "Mix_QuerySpec",   "Mix_AllocateChannels", "Mix_HookMusicFinished",
    "Mix_LoadWAV_RW", "Mix_LoadMUSType_RW",  "Mix_FreeChunk",   "Mix_FreeMusic",        "Mix_PlayChannelTimed",
    "Mix_PlayMusic",  "Mix_Playing",         "Mix_HaltChannel", "Mix_HaltMusic",        "Mix_MusicDuration",
    "Mix_GetMusicType"};

void* fns[kCount];

// Sound is opened and played on the main thread only.
bool open() {
    // The failed state is kept apart from "not tried", so a missing library is searched for and
    // logged only once. A plain int is enough because a single thread comes here.
    static int state = 0;  // 0 not tried, 1 open, -1 cannot be opened
    if (state == 0) state = openLibrary("SDL_mixer", {"libSDL2_mixer-2.0.so.0"}, fns, kNames) ? 1 : -1;
    return state == 1;
}

template <class F>
F fn(Fn f) {
    return open() ? reinterpret_cast<F>(fns[f]) : nullptr;
}

}  // namespace

int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    auto f = fn<int (*)(int, Uint16, int, int)>(Open);
    // -1 is also what SDL_mixer returns when the device cannot be opened, so both cases take the
    // same path in the caller.
    return f ? f(frequency, format, channels, chunkSize) : -1;
}
void CloseAudio() {
    if (auto f = fn<void (*)()>(Close)) f();
}
int QuerySpec(int* frequency, Uint16* format, int* channels) {
    auto f = fn<int (*)(int*, Uint16*, int*)>(Query);
    // 0 means that no audio device is open; the three outputs are left untouched then, so they
    // must not be read.
    return f ? f(frequency, format, channels) : 0;
}
int AllocateChannels(int count) {
    auto f = fn<int (*)(int)>(Allocate);
    return f ? f(count) : 0;
}
void HookMusicFinished(void (*done)()) {
    if (auto f = fn<void (*)(void (*)())>(Hook)) f(done);
}
Mix_Chunk* LoadWAV_RW(SDL_RWops* src, int freeSrc) {
    auto f = fn<Mix_Chunk* (*)(SDL_RWops*, int)>(LoadWav);
    if (f) return f(src, freeSrc);
    // With freeSrc set, the caller has given the stream away and SDL_mixer would close it. Closing
    // it here keeps that promise, or the stream would leak.
    if (src && freeSrc) SDL_RWclose(src);
    return nullptr;
}
Mix_Music* LoadMUSType_RW(SDL_RWops* src, Mix_MusicType type, int freeSrc) {
    auto f = fn<Mix_Music* (*)(SDL_RWops*, Mix_MusicType, int)>(LoadMus);
    if (f) return f(src, type, freeSrc);
    // Same ownership rule as in LoadWAV_RW: a stream that was handed over is closed even though
    // nothing was loaded.
    if (src && freeSrc) SDL_RWclose(src);
    return nullptr;
}
void FreeChunk(Mix_Chunk* chunk) {
    if (auto f = fn<void (*)(Mix_Chunk*)>(FreeCh)) f(chunk);
}
void FreeMusic(Mix_Music* music) {
    if (auto f = fn<void (*)(Mix_Music*)>(FreeMus)) f(music);
}
int PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    auto f = fn<int (*)(int, Mix_Chunk*, int, int)>(PlayCh);
    // The function looked up is the timed one; -1 as its last argument means no time limit. The -1
    // after the colon is the failure result, where a channel number is expected.
    return f ? f(channel, chunk, loops, -1) : -1;
}
int PlayMusic(Mix_Music* music, int loops) {
    auto f = fn<int (*)(Mix_Music*, int)>(PlayMus);
    return f ? f(music, loops) : -1;
}
int Playing(int channel) {
    auto f = fn<int (*)(int)>(IsPlaying);
    // Without the library no channel can be playing, so 0 is the true answer and not an error.
    return f ? f(channel) : 0;
}
int HaltChannel(int channel) {
    auto f = fn<int (*)(int)>(HaltCh);
    return f ? f(channel) : 0;
}
int HaltMusic() {
    auto f = fn<int (*)()>(HaltMus);
    return f ? f() : 0;
}
double MusicDuration(Mix_Music* music) {
    auto f = fn<double (*)(Mix_Music*)>(Duration);
    // -1 matches SDL_mixer's own answer for an unknown length, so callers must check for a
    // negative value before using it as a time.
    return f ? f(music) : -1;
}
Mix_MusicType GetMusicType(const Mix_Music* music) {
    auto f = fn<Mix_MusicType (*)(const Mix_Music*)>(MusicType);
    return f ? f(music) : MUS_NONE;
}

}  // namespace mixcalls

}  // namespace platform
