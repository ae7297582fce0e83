#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/platform/asset_files.h"
#include "engine/sdl/sdl_asset_reader.h"

namespace engine {
namespace {

TEST(SdlAssetReader, ReadsWholeFilesThroughSdlAndNothingForAMissingOne) {
  std::string path = ::testing::TempDir() + "sdl_asset_reader_test.json";
  std::string body(40000, 'x');        // longer than one read
  body += "\xd8\xa8\xd8\xa7\xd8\xa8";  // UTF-8 stays byte for byte
  { std::ofstream(path, std::ios::binary) << body; }
  install_sdl_asset_reader();
  EXPECT_EQ(read_asset_file(path), body);
  EXPECT_EQ(read_asset_file(path + ".missing"), std::nullopt);
  set_asset_file_reader(nullptr);  // back to the plain reader
  EXPECT_EQ(read_asset_file(path), body);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
