/*
 * Packs a PNG's pixel stream again with zlib at its highest compression level and keeps the other
 * chunks. repack_png walks the chunks, joins the IDAT data, inflates and deflates it, and rebuilds
 * the file only when the new stream is smaller. The caller's string is replaced in the last step,
 * so a failure before that leaves it untouched.
 */
#include "tools/cooker/visual/png_repack.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace cooker {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureSize = 8;

// Big-endian, as PNG stores numbers. Going through unsigned char keeps a byte such as 0x89 from
// being sign-extended over the higher bits. The caller makes sure that four bytes are there.
std::uint32_t read_u32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

void write_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void write_chunk(std::string& out, const char type[4], const std::string& data) {
  write_u32(out, static_cast<std::uint32_t>(data.size()));
  // The length counts the data only, while the CRC covers type and data, so the CRC starts after
  // the length field.
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  write_u32(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

bool inflate_all(const std::string& in, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buffer[1 << 16];
  int status = Z_OK;
  // Cut-off input ends in Z_BUF_ERROR rather than Z_STREAM_END, which leaves the loop and reports
  // failure.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

bool deflate_best(const std::string& in, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound gives the worst-case size, so a single deflate call can finish.
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return status == Z_STREAM_END;
}

}  // namespace

bool repack_png(std::string& png) {
  if (png.size() < kSignatureSize || png.compare(0, kSignatureSize, kSignature, kSignatureSize) != 0) return false;
  // Every chunk but the pixels, in order, and where the pixels go among them.
  std::vector<std::pair<std::string, std::string>> chunks;
  std::string packed;
  std::size_t pixels_at = 0;
  bool seen_pixels = false;
  for (std::size_t at = kSignatureSize; at < png.size();) {
    // Length, type and CRC take 12 bytes; testing this first keeps the subtraction in the length
    // check from wrapping.
    if (png.size() - at < 12) return false;
    const std::uint32_t length = read_u32(png, at);
    if (length > png.size() - at - 12) return false;
    std::string type = png.substr(at + 4, 4);
    std::string data = png.substr(at + 8, length);
    at += 12 + length;
    if (type == "IDAT") {
      // chunks grows only on other chunks: in IHDR, IDAT, tEXt, IDAT, pixels_at is 1 but chunks
      // holds two at the second IDAT.
      if (seen_pixels && chunks.size() != pixels_at) return false;  // pixels split around other chunks
      if (!seen_pixels) pixels_at = chunks.size();
      seen_pixels = true;
      packed += data;
      continue;
    }
    chunks.emplace_back(std::move(type), std::move(data));
    if (chunks.back().first == "IEND") break;
  }
  // Ending in IEND makes pixels_at a valid index, so the loop below is sure to write the pixels.
  if (!seen_pixels || chunks.empty() || chunks.back().first != "IEND") return false;
  std::string raw, repacked;
  if (!inflate_all(packed, raw) || !deflate_best(raw, repacked)) return false;
  if (repacked.size() >= packed.size()) return true;

  std::string out(kSignature, kSignatureSize);
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i == pixels_at) write_chunk(out, "IDAT", repacked);
    write_chunk(out, chunks[i].first.c_str(), chunks[i].second);
  }
  png = std::move(out);
  return true;
}

}  // namespace cooker
