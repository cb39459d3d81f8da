// Key/value settings from outside the code: a JSON object in the settings file,
// overridable per key by the environment.
//
// Lookup order for a key: a test override (set), the environment, the file, the
// caller's default. The environment name of `fooBar` is WILDNEST_FOO_BAR; the key
// `backendAddress` also answers to WILDNEST_BACKEND and `gamekey` to WILDNEST_GAMEKEY.
// The file is $WILDNEST_SETTINGS, else $XDG_CONFIG_HOME/wildnest/settings.json,
// else ~/.config/wildnest/settings.json; a missing or broken file counts as empty.
#pragma once

#include <optional>
#include <string>

namespace platform::settings {

std::string getString(const std::string& key, const std::string& fallback = "");
// true/false, 1/0, yes/no, on/off (any case). A source whose value does not
// read as a bool is passed over, so a bad override falls back to the next one.
bool getBool(const std::string& key, bool fallback = false);
// A whole number (text or JSON number); other values are passed over likewise.
long long getInt(const std::string& key, long long fallback = 0);
// The raw text of a key from the first source that has it, or nothing.
std::optional<std::string> lookup(const std::string& key);

// In-memory override that beats every other source; for tests.
void set(const std::string& key, const std::string& value);
void set(const std::string& key, const char* value);
void set(const std::string& key, bool value);
void unset(const std::string& key);

// Reads the settings file again (overrides stay).
void reload();
// Drops every override and reads the file again.
void reset();

// The settings file in use, and the environment names a key answers to.
std::string filePath();
std::string envName(const std::string& key);

}  // namespace platform::settings
