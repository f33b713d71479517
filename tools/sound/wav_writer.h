// wav_writer.h -- writes 16-bit PCM samples as a RIFF WAVE file, the format the game's sound player loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Interleaved signed 16-bit samples (one per channel per frame), written
// little-endian whatever the host. False when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, int channels);
