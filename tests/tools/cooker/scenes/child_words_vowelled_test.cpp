// Every Arabic word the child sees is fully vowelled, so she can begin to
// read it: each text of the cooked scenes and board templates (the start-up
// title, the selection screen, the animal's name, the goodbye...), and on the
// main menu the title and the play button. The grown-ups' screens (settings,
// information, privacy, the gate, the corner) are written as adults read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/cooker/audio/arabic_text.h"

namespace cooker {
namespace {

using Json = nlohmann::json;

bool has_arabic_letter(const std::string& text) {
  // U+0621..U+064A in UTF-8: D8 A1 .. D9 8A.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]);
    const auto b = static_cast<unsigned char>(text[i + 1]);
    if ((a == 0xD8 && b >= 0xA1) || (a == 0xD9 && b <= 0x8A)) return true;
  }
  return false;
}

struct Shown {
  std::string where, text;
};

// Texts under `o`, skipping the subtrees whose path from the root is in `grown_ups`.
void collect(const Json& o, const std::string& path, const std::set<std::string>& grown_ups, std::vector<Shown>& out) {
  if (!o.is_object()) return;
  if (grown_ups.count(path)) return;
  for (const Json& c : o.value("components", Json::array()))
    if (c.value("type", "") == "Text" && c.contains("fields") && c["fields"].contains("text") &&
        c["fields"]["text"].is_string())
      out.push_back({path, c["fields"]["text"].get<std::string>()});
  for (const Json& child : o.value("children", Json::array()))
    collect(child, path + "/" + child.value("name", ""), grown_ups, out);
}

Json read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, true, true);
}

TEST(ChildWords, EveryArabicTextTheChildSeesIsVowelled) {
  const std::filesystem::path catalogue = LDG_COOKED_CATALOGUE;
  const Json cooked = read(catalogue);
  std::vector<std::filesystem::path> files;
  for (const Json& s : cooked.at("scenes")) files.push_back(catalogue.parent_path() / s.at("file").get<std::string>());
  for (const Json& a : cooked.at("assets"))
    if (a.at("kind") == "template") files.push_back(catalogue.parent_path() / a.at("file").get<std::string>());
  // On the menu, everything but the title and the play button is for grown-ups.
  const std::set<std::string> menu_grown_ups = {"Canvas/Settings",   "Canvas/Info",   "Canvas/Privacy",
                                                "Canvas/EraseCheck", "Canvas/Corner", "Canvas/Credits",
                                                "Canvas/Gate"};
  int checked = 0;
  std::vector<std::string> problems;
  for (const std::filesystem::path& file : files) {
    const Json doc = read(file);
    const bool menu = file.filename().string().find("main_menu") != std::string::npos;
    std::vector<Shown> shown;
    for (const Json& root : doc.value("objects", Json::array()))
      collect(root, root.value("name", ""), menu ? menu_grown_ups : std::set<std::string>{"Canvas/Gate"}, shown);
    for (const Shown& s : shown) {
      if (!has_arabic_letter(s.text)) continue;
      ++checked;
      const std::string problem = vowelling_problem(s.text);
      if (!problem.empty()) problems.push_back(file.filename().string() + ": " + s.where + ": " + problem);
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
  EXPECT_GT(checked, 28) << "the animals' names at least";
}

}  // namespace
}  // namespace cooker
