// Placeholder sounds and music: WAV tones.
#pragma once

#include <filesystem>

#include "lists.h"

namespace placeholders {

// A sine tone of the entry's length and pitch, written as 22050 Hz mono 16-bit PCM WAV.
bool makeTone(const Entry& e, const std::filesystem::path& out);

}  // namespace placeholders
