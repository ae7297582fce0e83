/*
 * Makes a uniquely named scratch folder and deletes it with its contents on destruction.
 */
#include "tests/soak/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace game::soak {

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("ldg-" + prefix + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp needs a terminated, writable buffer, because it replaces the XXXXXX in place.
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  // The error_code form reports failure without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace game::soak
