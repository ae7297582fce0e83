#pragma once
// A sound clip: a cooked file and its true length.
#include <string>

#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  AudioClip(std::string file, double length_seconds) : file_(std::move(file)), length_(length_seconds) {}
  const std::string& file() const { return file_; }  // path under the asset root
  double length() const { return length_; }          // seconds

 private:
  std::string file_;
  double length_ = 0;
};

}  // namespace engine
