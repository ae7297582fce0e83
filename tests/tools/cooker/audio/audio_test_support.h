#pragma once
// What the voice and sound tests share: the real letters table, a scratch
// copy of the voice tables to break one line of, and decoding a cooked clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/audio/program_runner.h"
#include "tools/cooker/audio/sound_file.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"

namespace cooker::testing {

inline const LettersTable& real_letters() {
  static const LettersTable table = [] {
    LettersTable t;
    CookError error;
    if (!read_letters_table(content_dir() / "letters.tsv", t, error))
      ADD_FAILURE() << error.file << ": " << error.message;
    return t;
  }();
  return table;
}

// Copies content/voice's tables into `folder`/voice, so a test can change one.
inline std::filesystem::path copy_voice_tables(const TempFolder& folder) {
  const std::filesystem::path dir = folder.path() / "voice";
  for (const char* name : {"voices.tsv", "letters.tsv", "words.tsv", "phrases.tsv"})
    folder.write(std::string("voice/") + name, test_support::read_text(content_dir() / "voice" / name));
  return dir;
}

// The file with line `line_no` (1-based) replaced; an empty replacement drops the line.
inline void replace_line(const std::filesystem::path& file, int line_no, const std::string& replacement) {
  std::istringstream in(test_support::read_text(file));
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n != line_no)
      out += line + "\n";
    else if (!replacement.empty())
      out += replacement + "\n";
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
}

// Any clip the cooker makes, decoded by sox into WAV samples.
inline PcmSound decode(const std::filesystem::path& clip, const TempFolder& folder) {
  const std::filesystem::path wav = folder.path() / (clip.stem().string() + ".decoded.wav");
  ProgramRun run = run_program({"sox", clip.string(), "-b", "16", wav.string()});
  EXPECT_TRUE(run.ok()) << run.failure;
  PcmSound sound;
  std::string error;
  EXPECT_TRUE(read_wav(wav, sound, error)) << error;
  return sound;
}

}  // namespace cooker::testing
