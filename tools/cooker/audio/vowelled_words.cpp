/*
 * Looks up the vowelled spelling of a word in the voice tables, falling back to the plain spelling
 * where there is none.
 */
#include "tools/cooker/audio/vowelled_words.h"

#include "tools/cooker/audio/text_table.h"

namespace cooker {

std::map<std::string, std::string> read_vowelled_words(const std::filesystem::path& voice_dir) {
  std::map<std::string, std::string> out;
  const std::filesystem::path file = voice_dir / "words.tsv";
  if (!std::filesystem::is_regular_file(file)) return out;
  const TextTable table = read_text_table(file, {"word", "ar"});
  const auto word = static_cast<std::size_t>(table.column("word"));
  const auto ar = static_cast<std::size_t>(table.column("ar"));
  for (const TableRow& row : table.rows) out.emplace(row.cells[word], row.cells[ar]);
  return out;
}

// Returns a reference to the map's entry or to `word` itself, so both must outlive the result; a
// temporary passed as `word` must not be kept.
const std::string& vowelled(const std::map<std::string, std::string>& words, const std::string& word) {
  const auto found = words.find(word);
  return found != words.end() ? found->second : word;
}

}  // namespace cooker
