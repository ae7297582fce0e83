#pragma once
// Bookkeeping shared by the picture stages: where sprites go, their catalogue
// entries, and the small "recipe" files that make a change to one row of the
// letters table redo only that row's art.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/visual/image.h"

namespace cooker {

// "letters/1/outline" → "sprites/letters/1/outline.png" (relative to the output folder).
std::string sprite_file(const std::string& id);
CookedAsset sprite_entry(const std::string& id, int width, int height);
CookedAsset sprite_entry(const std::string& id, const std::string& file, int width, int height);

// Writes `text` to the file unless it already holds exactly that, so its time
// changes only when the recipe does. Throws a CookError when it cannot write.
void write_if_changed(const std::filesystem::path& file, const std::string& text);
void write_file(const std::filesystem::path& file, const std::string& text);

// True when every output exists and is newer than the inputs (and the cooker).
bool all_up_to_date(const CookContext& ctx, const std::vector<std::filesystem::path>& outputs,
                    const std::vector<std::filesystem::path>& inputs);

// Compressing PNGs is most of a cook's time, so sprites are written on a few
// threads while the next art is drawn. Only the writing runs there: each job
// owns its image. finish() waits and throws the first failure.
class SpriteWriter {
 public:
  SpriteWriter();
  ~SpriteWriter();  // waits; failures not fetched by finish() are dropped
  SpriteWriter(const SpriteWriter&) = delete;
  SpriteWriter& operator=(const SpriteWriter&) = delete;

  void save(Image image, std::filesystem::path file, std::string source, ClearPixels clear = ClearPixels::kBlack);
  void finish();

 private:
  struct Job {
    Image image;
    std::filesystem::path file;
    std::string source;
    ClearPixels clear;
  };
  void work();

  std::mutex mutex_;
  std::condition_variable wake_, room_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::optional<CookError> failure_;
  std::vector<std::thread> threads_;
};

}  // namespace cooker
