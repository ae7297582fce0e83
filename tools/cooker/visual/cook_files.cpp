/*
 * Builds sprite catalogue entries, writes small text files, and compresses PNGs on one to four
 * worker threads. Callers queue pictures with save(), which blocks while the queue is full; the
 * workers take jobs in order and hand them to save_png(). One mutex guards the queue, the closing
 * flag and the first failure while the workers run. Call finish() after the last save(), since
 * that is what reports a failed write.
 */
#include "tools/cooker/visual/cook_files.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace cooker {

std::string sprite_file(const std::string& id) { return "sprites/" + id + ".png"; }

CookedAsset sprite_entry(const std::string& id, int width, int height) {
  return sprite_entry(id, sprite_file(id), width, height);
}

CookedAsset sprite_entry(const std::string& id, const std::string& file, int width, int height) {
  CookedAsset a;
  a.id = id;
  a.kind = "sprite";
  a.file = file;
  a.width = width;
  a.height = height;
  return a;
}

void write_file(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw CookError{file.string(), 0, "cannot write the file"};
  }
  // The block above has closed the stream, flushing what it still held, before the file is moved
  // over the target.
  std::filesystem::rename(temp, file, ec);
  if (ec) throw CookError{file.string(), 0, "cannot write the file: " + ec.message()};
}

void write_if_changed(const std::filesystem::path& file, const std::string& text) {
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return;
    }
  }
  write_file(file, text);
}

bool all_up_to_date(const CookContext& ctx, const std::vector<std::filesystem::path>& outputs,
                    const std::vector<std::filesystem::path>& inputs) {
  if (ctx.force) return false;
  for (const auto& out : outputs)
    if (!up_to_date(out, inputs)) return false;
  return true;
}

namespace {
constexpr std::size_t kQueued = 24;  // images waiting at most, to bound memory
}

SpriteWriter::SpriteWriter() {
  IMG_Init(IMG_INIT_PNG);  // here, once, before any thread saves: loading the PNG library is not thread-safe
  // hardware_concurrency() may return 0 when the count is unknown; the clamp then gives one
  // thread, while 16 cores give four.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

SpriteWriter::~SpriteWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  room_.notify_all();
  for (auto& t : threads_) t.join();
}

void SpriteWriter::save(Image image, std::filesystem::path file, std::string source, ClearPixels clear) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return jobs_.size() < kQueued || closing_; });
  jobs_.push_back({std::move(image), std::move(file), std::move(source), clear});
  lock.unlock();
  wake_.notify_one();
}

void SpriteWriter::finish() {
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  threads_.clear();
  // The workers are joined by now, so failure_ is read without the lock.
  if (failure_) {
    CookError e = *failure_;
    failure_.reset();
    throw e;
  }
}

void SpriteWriter::work() {
  while (true) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !jobs_.empty() || closing_; });
    // Closing ends a worker only once the queue is empty, so jobs already waiting are still
    // written.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Compressing happens outside the lock, otherwise the workers would run one at a time.
    lock.unlock();
    room_.notify_one();
    std::string error;
    if (!save_png(job.image, job.file, error, job.clear)) {
      std::lock_guard failed(mutex_);
      // Only the first failure is kept, and the remaining jobs still run.
      if (!failure_) failure_ = CookError{job.source, 0, error};
    }
  }
}

}  // namespace cooker
