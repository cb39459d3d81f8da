// Libraries the first frame never uses are opened when first needed instead of
// at start-up: libcurl (and the TLS, HTTP/2, SSH and Kerberos libraries behind
// it) for the first transfer, SDL_mixer (and its decoders and sound servers)
// when a sound device is opened. Each call here goes to the library's own
// function; where the library cannot be opened it fails the way the library
// reports a failure (no handle, an error code), and the reason is logged once.
#pragma once

#include <SDL_mixer.h>
#include <curl/curl.h>

namespace platform::curlcalls {

CURLcode global_init(long flags);
CURL* easy_init();
CURLcode easy_perform(CURL* easy);
void easy_cleanup(CURL* easy);
const char* easy_strerror(CURLcode code);
char* easy_escape(CURL* easy, const char* text, int length);
void release(void* p);  // what easy_escape returned
curl_slist* slist_append(curl_slist* list, const char* line);
void slist_free_all(curl_slist* list);
CURLM* multi_init();
CURLMcode multi_add_handle(CURLM* multi, CURL* easy);
CURLMcode multi_remove_handle(CURLM* multi, CURL* easy);
CURLMcode multi_perform(CURLM* multi, int* running);
CURLMcode multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
CURLMsg* multi_info_read(CURLM* multi, int* left);
CURLMcode multi_cleanup(CURLM* multi);

namespace detail {
using SetOpt = CURLcode (*)(CURL*, CURLoption, ...);
using GetInfo = CURLcode (*)(CURL*, CURLINFO, ...);
SetOpt setopt();
GetInfo getinfo();
}  // namespace detail

// One option, of any of the types libcurl takes (long, pointer, curl_off_t, callback).
template <class T>
CURLcode easy_setopt(CURL* easy, CURLoption option, T value) {
    auto f = detail::setopt();
    return f ? f(easy, option, value) : CURLE_FAILED_INIT;
}
template <class T>
CURLcode easy_getinfo(CURL* easy, CURLINFO info, T out) {
    auto f = detail::getinfo();
    return f ? f(easy, info, out) : CURLE_FAILED_INIT;
}

}  // namespace platform::curlcalls

namespace platform::mixcalls {

// Opens SDL_mixer and then the device; -1 when either cannot be opened.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize);
void CloseAudio();
int QuerySpec(int* frequency, Uint16* format, int* channels);
int AllocateChannels(int count);
void HookMusicFinished(void (*done)());
Mix_Chunk* LoadWAV_RW(SDL_RWops* src, int freeSrc);
Mix_Music* LoadMUSType_RW(SDL_RWops* src, Mix_MusicType type, int freeSrc);
void FreeChunk(Mix_Chunk* chunk);
void FreeMusic(Mix_Music* music);
int PlayChannel(int channel, Mix_Chunk* chunk, int loops);
int PlayMusic(Mix_Music* music, int loops);
int Playing(int channel);
int HaltChannel(int channel);
int HaltMusic();
double MusicDuration(Mix_Music* music);
Mix_MusicType GetMusicType(const Mix_Music* music);

}  // namespace platform::mixcalls
