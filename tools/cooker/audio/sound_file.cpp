/*
 * Reads and writes WAV samples and works out the playing time of WAV and Ogg Vorbis files. Each
 * reader loads the whole file into memory and picks fields out by byte offset. The WAV reader and
 * the WAV duration share one chunk parser, which settles the format and data range before any
 * sample is touched. Samples in memory are interleaved floats, with integer formats scaled to
 * -1..1.
 */
#include "tools/cooker/audio/sound_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cooker {

namespace {

std::optional<std::string> read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The caller checks that four bytes exist at this offset. Going through unsigned char stops bytes
// above 0x7F from being sign-extended; 44 AC 00 00 in hex reads as 44100.
std::uint32_t le32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
std::int64_t le64(const std::string& s, std::size_t at) {
  return static_cast<std::int64_t>(le32(s, at) | static_cast<std::uint64_t>(le32(s, at + 4)) << 32);
}

// data_at and data_size count bytes from the start of the file, not samples.
struct WavLayout {
  int format = 0;  // 1 integer PCM, 3 float
  int channels = 0, rate = 0, bits = 0;
  std::size_t data_at = 0, data_size = 0;
};

// Finds the fmt and data chunks. A data size past the end of the file (a
// writer that never went back to fix it) is cut to what is there.
bool parse_wav(const std::string& s, WavLayout& w, std::string& error) {
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool have_fmt = false;
  std::size_t at = 12;
  while (at + 8 <= s.size()) {
    std::string tag = s.substr(at, 4);
    std::size_t size = le32(s, at + 4);
    std::size_t body = at + 8;
    if (tag == "fmt " && body + 16 <= s.size()) {
      w.format = le16(s, body);
      w.channels = le16(s, body + 2);
      w.rate = static_cast<int>(le32(s, body + 4));
      w.bits = le16(s, body + 14);
      // 0xFFFE marks the extensible layout, where the real format code is the first two bytes of
      // the subformat at offset 24.
      if (w.format == 0xFFFE && size >= 26 && body + 26 <= s.size()) w.format = le16(s, body + 24);
      have_fmt = true;
    } else if (tag == "data") {
      // The sample layout must be known before the data can be judged, so a data chunk ahead of
      // fmt ends the search with an error.
      if (!have_fmt) break;
      w.data_at = body;
      w.data_size = std::min(size, s.size() - body);
      bool known = (w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32)) ||
                   (w.format == 3 && w.bits == 32);
      // Besides unknown formats this rejects zero channels and a zero rate, which the callers
      // later divide by.
      if (!known || w.channels <= 0 || w.rate <= 0) {
        error = "unsupported WAV format " + std::to_string(w.format) + " with " + std::to_string(w.bits) + " bits";
        return false;
      }
      return true;
    }
    // RIFF chunks are padded to an even length: a chunk of 5 bytes is followed by one unused byte,
    // so the next starts 6 after the body.
    at = body + size + (size & 1);
  }
  error = "no fmt and data chunks";
  return false;
}

}  // namespace

bool read_wav(const std::filesystem::path& file, PcmSound& out, std::string& error) {
  auto bytes = read_all(file);
  if (!bytes) {
    error = "cannot open " + file.string();
    return false;
  }
  WavLayout w;
  if (!parse_wav(*bytes, w, error)) return false;
  const std::string& s = *bytes;
  std::size_t width = static_cast<std::size_t>(w.bits / 8);
  std::size_t count = w.data_size / width;
  // Drops an incomplete last frame: 7 stereo samples become 6, which keeps the channels aligned.
  count -= count % static_cast<std::size_t>(w.channels);
  out.rate = w.rate;
  out.channels = w.channels;
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = w.data_at + i * width;
    float v = 0;
    if (w.format == 3) {
      // Float samples are taken over bit for bit and not clamped, so they may lie outside -1..1.
      std::uint32_t raw = le32(s, at);
      std::memcpy(&v, &raw, sizeof v);
    } else if (w.bits == 8) {
      // WAV stores 8-bit samples unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
      // 0.992.
      v = (static_cast<unsigned char>(s[at]) - 128) / 128.0f;
    } else if (w.bits == 16) {
      v = static_cast<std::int16_t>(le16(s, at)) / 32768.0f;
    } else if (w.bits == 24) {
      std::int32_t raw = static_cast<std::int32_t>(le16(s, at) | static_cast<unsigned char>(s[at + 2]) << 16);
      // Extends the sign of a 24-bit value by hand: 0xFFFFFF is 16777215, less 16777216 gives -1.
      if (raw & 0x800000) raw -= 0x1000000;
      v = static_cast<float>(raw / 8388608.0);
    } else {
      v = static_cast<float>(static_cast<std::int32_t>(le32(s, at)) / 2147483648.0);
    }
    out.samples[i] = v;
  }
  return true;
}

bool write_wav16(const std::filesystem::path& file, const PcmSound& sound) {
  std::string data;
  data.reserve(sound.samples.size() * 2);
  for (float v : sound.samples) {
    // Clamping comes first because a louder sample would not fit 16 bits and would wrap round. 1.0
    // becomes 32767, -1.0 becomes -32767.
    long scaled = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
    auto q = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
    data += static_cast<char>(q & 0xFF);
    data += static_cast<char>(q >> 8);
  }
  auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  std::string head = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  put32(head, static_cast<std::uint32_t>(36 + data.size()));
  head += "WAVEfmt ";
  put32(head, 16);
  put16(head, 1);
  put16(head, static_cast<std::uint16_t>(sound.channels));
  put32(head, static_cast<std::uint32_t>(sound.rate));
  // Bytes per second, at two bytes a sample: 44100 Hz stereo gives 176400.
  put32(head, static_cast<std::uint32_t>(sound.rate * sound.channels * 2));
  put16(head, static_cast<std::uint16_t>(sound.channels * 2));
  put16(head, 16);
  head += "data";
  put32(head, static_cast<std::uint32_t>(data.size()));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << head << data;
  // Flushing before the test lets a failed open or a full disk show up in the result.
  return static_cast<bool>(out.flush());
}

std::optional<double> wav_seconds(const std::filesystem::path& file) {
  auto bytes = read_all(file);
  if (!bytes) return std::nullopt;
  WavLayout w;
  std::string error;
  if (!parse_wav(*bytes, w, error)) return std::nullopt;
  // Bytes per frame; the whole-number division below ignores an incomplete last frame.
  std::size_t frame = static_cast<std::size_t>(w.channels * w.bits / 8);
  return static_cast<double>(w.data_size / frame) / w.rate;
}

std::optional<double> ogg_vorbis_seconds(const std::filesystem::path& file) {
  auto bytes = read_all(file);
  if (!bytes) return std::nullopt;
  const std::string& s = *bytes;
  // First page: a single identification packet "\x01vorbis", version, channels, rate.
  if (s.size() < 28 || s.compare(0, 4, "OggS") != 0) return std::nullopt;
  std::size_t segments = static_cast<unsigned char>(s[26]);
  // Byte 26 counts the entries of the segment table that starts at 27, and the packet follows the
  // table.
  std::size_t packet = 27 + segments;
  // The 16 bytes cover the 7-byte marker, a 4-byte version, the channel byte and the rate at
  // offset 12.
  if (packet + 16 > s.size() || s.compare(packet, 7, "\x01vorbis") != 0) return std::nullopt;
  std::uint32_t rate = le32(s, packet + 12);
  if (rate == 0) return std::nullopt;
  // The last page with a granule position holds the number of samples.
  for (std::size_t at = s.rfind("OggS"); at != std::string::npos && at > 0; at = s.rfind("OggS", at - 1)) {
    // Skips a match too near the end to hold a page header, or one whose version byte is not 0, as
    // when "OggS" turns up inside packet data.
    if (at + 27 > s.size() || s[at + 4] != 0) continue;
    std::int64_t granule = le64(s, at + 6);
    // A granule position of -1 means that no packet ends on that page, so the search goes further
    // back. At 44100 Hz, 88200 gives 2 seconds.
    if (granule >= 0) return static_cast<double>(granule) / rate;
  }
  return std::nullopt;
}

std::optional<double> sound_file_seconds(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // Lower-casing lets ".WAV" match too; any other extension yields no duration.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".wav") return wav_seconds(file);
  if (ext == ".ogg") return ogg_vorbis_seconds(file);
  return std::nullopt;
}

}  // namespace cooker
