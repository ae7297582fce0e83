#pragma once
// Reading cooked sound files without a mixer: the length from the header
// (WAV, Ogg Vorbis) for the catalogue, and WAV samples for measuring levels.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cooker {

struct PcmSound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, full scale is ±1

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// 8/16/24/32-bit integer PCM and 32-bit float WAV. False with a reason when unreadable.
bool read_wav(const std::filesystem::path& file, PcmSound& out, std::string& error);
// 16-bit PCM WAV (samples clamped to ±1 and rounded); false when it cannot be written.
bool write_wav16(const std::filesystem::path& file, const PcmSound& sound);

std::optional<double> wav_seconds(const std::filesystem::path& file);
// From the identification header's rate and the last page's granule position.
std::optional<double> ogg_vorbis_seconds(const std::filesystem::path& file);
// By the extension (.wav or .ogg); nothing for other files or broken headers.
std::optional<double> sound_file_seconds(const std::filesystem::path& file);

}  // namespace cooker
