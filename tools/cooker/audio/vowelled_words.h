#pragma once
// The fully vowelled form of each word of the letters table, from the voice
// tables (voice/words.tsv), for words the child sees written.
#include <filesystem>
#include <map>
#include <string>

namespace cooker {

// Word as the letters table writes it -> vowelled; empty when there is no table.
std::map<std::string, std::string> read_vowelled_words(const std::filesystem::path& voice_dir);

// The vowelled form of `word`, or `word` itself when the table has none.
const std::string& vowelled(const std::map<std::string, std::string>& words, const std::string& word);

}  // namespace cooker
