// The code's names against the content's: the table in CONVENTIONS.md says
// which class each content type name stands for, and no source (engine, game,
// app, cooker, tests, bench, fuzz) uses the content's odd word forms outside
// strings, nor does any file name outside the content.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/components.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 ? name.get() : mangled;
}

std::string snake_case(const std::string& camel) {
  std::string out;
  for (std::size_t i = 0; i < camel.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(camel[i]);
    if (std::isupper(c) && i > 0) out += '_';
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

struct Row {
  std::string folder, code_name;
};

// Content type name -> row, from the table's lines "| `Content` | `Class` | folder |".
std::map<std::string, Row> conventions_table() {
  std::map<std::string, Row> rows;
  std::istringstream text(read_file(fs::path(LDG_SOURCE_DIR) / "CONVENTIONS.md"));
  const std::regex row(R"(^\s*\| `([^`]+)` \| `([^`]+)` \| (game/[a-z_]+) \|\s*$)");
  std::string line;
  std::smatch m;
  while (std::getline(text, line))
    if (std::regex_match(line, m, row)) rows[m[1]] = {m[3], m[2]};
  return rows;
}

// Content type name -> the class registered under it, for the game's types.
std::map<std::string, std::string> registered_game_classes() {
  register_game_types();
  std::map<std::string, std::string> classes;
  for (const engine::TypeInfo* type : engine::TypeRegistry::instance().all()) {
    if (!type->create) continue;
    std::unique_ptr<engine::Component> made = type->create();
    const std::string name = demangle(typeid(*made).name());
    if (name.rfind("game::", 0) == 0) classes[type->name] = name.substr(6);
  }
  return classes;
}

TEST(CodeNames, TheConventionsTableNamesEachClassAndItsFile) {
  const std::map<std::string, Row> table = conventions_table();
  ASSERT_FALSE(table.empty()) << "no table rows in CONVENTIONS.md";
  const std::map<std::string, std::string> classes = registered_game_classes();
  for (const auto& [content_name, row] : table) {
    auto it = classes.find(content_name);
    ASSERT_NE(it, classes.end()) << "`" << content_name << "` is in the table but no game type is registered under it";
    EXPECT_EQ(it->second, row.code_name) << "`" << content_name << "`";
    const fs::path header = fs::path(LDG_SOURCE_DIR) / row.folder / (snake_case(row.code_name) + ".h");
    EXPECT_TRUE(fs::exists(header)) << header << " should hold " << row.code_name;
  }
  for (const auto& [content_name, code_name] : classes) {
    if (content_name == code_name) continue;
    EXPECT_TRUE(table.count(content_name))
        << "`" << content_name << "` (class " << code_name << ") is missing from the table in CONVENTIONS.md";
  }
}

// The code with its string literals and comments blanked out.
std::string code_only(const std::string& source) {
  std::string out = source;
  std::size_t i = 0;
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      const std::size_t end = source.find('\n', i);
      blank(i, end);
      i = end == std::string::npos ? source.size() : end;
    } else if (source.compare(i, 2, "/*") == 0) {
      const std::size_t end = source.find("*/", i + 2);
      blank(i, end == std::string::npos ? source.size() : end + 2);
      i = end == std::string::npos ? source.size() : end + 2;
    } else if (source.compare(i, 2, "R\"") == 0) {
      const std::size_t open = source.find('(', i);
      const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = source.find(close, open);
      blank(i, end == std::string::npos ? source.size() : end + close.size());
      i = end == std::string::npos ? source.size() : end + close.size();
    } else if (source[i] == '"' ||
               (source[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1]))))) {
      const char quote = source[i];
      std::size_t k = i + 1;
      while (k < source.size() && source[k] != quote && source[k] != '\n') k += source[k] == '\\' ? 2 : 1;
      blank(i, k + 1);
      i = k + 1;
    } else if (source[i] == '#' && source.compare(i, 8, "#include") == 0) {
      const std::size_t end = source.find('\n', i);
      blank(i, end);
      i = end == std::string::npos ? source.size() : end;
    } else {
      ++i;
    }
  }
  return out;
}

// Each identifier of the code, once, with the first file that uses it.
void collect_identifiers(const std::string& code, const std::string& file, std::map<std::string, std::string>& out) {
  auto starts = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto continues = [&](char c) { return starts(c) || std::isdigit(static_cast<unsigned char>(c)); };
  for (std::size_t i = 0; i < code.size();) {
    if (!starts(code[i]) || (i > 0 && continues(code[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < code.size() && continues(code[end])) ++end;
    out.emplace(code.substr(i, end - i), file);
    i = end;
  }
}

TEST(CodeNames, TheScanSeesIdentifiersButNotStringsOrComments) {
  std::map<std::string, std::string> words;
  collect_identifiers(code_only("int LatterIndex = 0;  // Crap\nconst char* s = \"Scritps\";\n"), "x.cpp", words);
  EXPECT_TRUE(words.count("LatterIndex"));
  EXPECT_FALSE(words.count("Crap"));
  EXPECT_FALSE(words.count("Scritps"));
}

TEST(CodeNames, TheCodeUsesNoneOfTheContentsWordForms) {
  // Word forms of the content's names that are not English; they belong in
  // strings only (describe(), content, saved keys, logs).
  const std::regex odd(
      "latter|crap|indux|scritps|splesh|movemnt|aquiram|canvous|picec|pecice|pecie|interger|alphbet|complate|"
      "panal|buton|swtich|insturctions|origional|mainmanu|playerprefs|animcontroller|manu(?!al)|animl|aninsound|"
      "canvouse|rigth|complte|fouth|lefbtn|englishes|acanddc|carpout|fistpuzzle|picechild|postion",
      std::regex::icase);
  std::map<std::string, std::string> words;
  int files = 0;
  for (const char* folder : {"game", "app", "engine", "tools", "tests", "bench", "fuzz", "scripts"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LDG_SOURCE_DIR) / folder)) {
      // Files are named in plain English too; the fuzz targets' seed content keeps the content's own names.
      const std::string relative = fs::relative(entry.path(), LDG_SOURCE_DIR).generic_string();
      if (relative.rfind("fuzz/assets/", 0) != 0) {
        EXPECT_FALSE(std::regex_search(entry.path().filename().string(), odd)) << relative;
      }
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      collect_identifiers(code_only(read_file(entry.path())), relative, words);
    }
  }
  EXPECT_GT(files, 0);
  // Each distinct identifier is matched once: the regex is the slow part.
  for (const auto& [word, file] : words) EXPECT_FALSE(std::regex_search(word, odd)) << file << ": `" << word << "`";
}

}  // namespace
}  // namespace game
