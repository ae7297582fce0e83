/*
 * Lists the ways a parsed content document can be damaged and makes the damaged text for one of
 * them. The listing functions walk the JSON and record a Damage for each way, with a JSON pointer
 * to its spot; nothing is changed at that stage. apply() later follows the pointer in a copy, so
 * it has to be given the document of the file that the Damage names. Cutting a file works on the
 * raw text and needs no pointer.
 */
#include "tests/soak/damage.h"

namespace game::soak {

using Json = nlohmann::json;

const char* to_string(DamageKind kind) {
  switch (kind) {
    case DamageKind::RemoveObject:
      return "object removed";
    case DamageKind::RemoveComponent:
      return "component removed";
    case DamageKind::RemoveField:
      return "field removed";
    case DamageKind::WrongType:
      return "value of the wrong type";
    case DamageKind::DanglingReference:
      return "reference to nothing";
    case DamageKind::ShortList:
      return "list one entry short";
    case DamageKind::EmptyList:
      return "list emptied";
    case DamageKind::MissingTemplate:
      return "instance of no template";
    case DamageKind::CutFile:
      return "file cut in half";
    case DamageKind::RemoveAsset:
      return "catalogue entry removed";
    case DamageKind::MissingAssetFile:
      return "catalogue entry names a missing file";
  }
  return "?";
}

std::string Damage::describe() const {
  std::string out = file + ": " + to_string(kind);
  if (!pointer.empty()) out += " at " + pointer;
  if (element >= 0) out += " [" + std::to_string(element) + "]";
  return out;
}

namespace {

// In a JSON pointer '/' separates the steps and '~' starts an escape, so a key holding either is
// rewritten: "a/b" becomes "a~1b". Left as it is, it would be read as two steps.
std::string escaped(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// One field can give several sites: a list of three strings gives five, for removal, wrong type,
// one entry short, emptied and one dangling entry. An empty string gets no DanglingReference, and
// a field that is itself an object isn't searched further.
void field_sites(const Json& value, const std::string& at, const std::string& file, std::vector<Damage>& out) {
  out.push_back({file, DamageKind::RemoveField, at});
  out.push_back({file, DamageKind::WrongType, at});
  if (value.is_string() && !value.get<std::string>().empty()) out.push_back({file, DamageKind::DanglingReference, at});
  if (value.is_array() && !value.empty()) {
    out.push_back({file, DamageKind::ShortList, at});
    out.push_back({file, DamageKind::EmptyList, at});
    // One entry of a list of references: the middle one, where a table
    // indexed by letter is neither first nor last.
    const int middle = static_cast<int>(value.size() / 2);
    // Only the chosen entry's type is looked at: [1920, 1080] gives middle 1, a number, so there
    // is no site.
    if (value[static_cast<std::size_t>(middle)].is_string())
      out.push_back({file, DamageKind::DanglingReference, at, middle});
  }
}

// Walks an object and its children, lengthening the pointer at each level, so the second child of
// the first object is at /objects/0/children/1. A value that isn't a JSON object is passed over,
// and a part the object lacks gives no site.
void object_sites(const Json& o, const std::string& at, const std::string& file, std::vector<Damage>& out) {
  if (!o.is_object()) return;
  out.push_back({file, DamageKind::RemoveObject, at});
  if (o.contains("template")) out.push_back({file, DamageKind::MissingTemplate, at + "/template"});
  if (o.contains("rect")) {
    out.push_back({file, DamageKind::RemoveField, at + "/rect"});
    out.push_back({file, DamageKind::WrongType, at + "/rect"});
  }
  if (o.contains("active")) out.push_back({file, DamageKind::WrongType, at + "/active"});
  if (auto it = o.find("components"); it != o.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string cat = at + "/components/" + std::to_string(i);
      out.push_back({file, DamageKind::RemoveComponent, cat});
      if (c.contains("type")) out.push_back({file, DamageKind::DanglingReference, cat + "/type"});
      if (auto f = c.find("fields"); f != c.end() && f->is_object())
        for (auto field = f->begin(); field != f->end(); ++field)
          field_sites(field.value(), cat + "/fields/" + escaped(field.key()), file, out);
    }
  }
  if (auto it = o.find("children"); it != o.end() && it->is_array())
    for (std::size_t i = 0; i < it->size(); ++i)
      object_sites((*it)[i], at + "/children/" + std::to_string(i), file, out);
}

bool reads_as_json(const std::string& kind) {
  return kind == "template" || kind == "animation" || kind == "state_machine";
}

// The result differs from v in JSON type, so the copy can't end up equal to the original: 1
// becomes "broken", "a" becomes 12345.
Json wrong_type_for(const Json& v) {
  if (v.is_number()) return "broken";
  if (v.is_string()) return 12345;
  if (v.is_array()) return Json{{"broken", true}};
  if (v.is_object()) return "broken";
  return "broken";  // booleans and null
}

// The removal goes through the parent, since a JSON value can't erase itself. back() gives the
// last step unescaped, so a pointer ending in /a~1b erases the key "a/b"; in a list it is the
// index. The pointer mustn't be empty, as the root has no parent.
void erase_at(Json& doc, const Json::json_pointer& p) {
  Json& parent = doc.at(p.parent_pointer());
  if (parent.is_array())
    parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
  else
    parent.erase(p.back());
}

}  // namespace

std::vector<Damage> damage_sites(const Json& document, const std::string& file) {
  std::vector<Damage> out;
  out.push_back({file, DamageKind::CutFile, ""});
  if (auto it = document.find("objects"); it != document.end() && it->is_array())
    for (std::size_t i = 0; i < it->size(); ++i) object_sites((*it)[i], "/objects/" + std::to_string(i), file, out);
  return out;
}

std::vector<Damage> damage_catalogue_sites(const Json& catalogue, const std::string& file) {
  std::vector<Damage> out;
  if (auto it = catalogue.find("assets"); it != catalogue.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& a = (*it)[i];
      const std::string at = "/assets/" + std::to_string(i);
      out.push_back({file, DamageKind::RemoveAsset, at});
      out.push_back({file, DamageKind::MissingAssetFile, at + "/file"});
      // This site names the asset's own file, not the catalogue, so apply() needs that file's text
      // for it.
      if (a.contains("kind") && a["kind"].is_string() && reads_as_json(a["kind"].get<std::string>()) &&
          a.contains("file") && a["file"].is_string())
        out.push_back({a["file"].get<std::string>(), DamageKind::CutFile, ""});
    }
  }
  if (auto it = catalogue.find("scenes"); it != catalogue.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string at = "/scenes/" + std::to_string(i);
      out.push_back({file, DamageKind::RemoveAsset, at});
      out.push_back({file, DamageKind::MissingAssetFile, at + "/file"});
    }
  }
  return out;
}

std::string apply(const Damage& d, const std::string& text, const Json& document) {
  // Done before the document is copied, as only the text matters here: 101 characters leave the
  // first 50.
  if (d.kind == DamageKind::CutFile) return text.substr(0, text.size() / 2);
  Json copy = document;
  const Json::json_pointer p(d.pointer);
  switch (d.kind) {
    case DamageKind::RemoveObject:
    case DamageKind::RemoveComponent:
    case DamageKind::RemoveField:
    case DamageKind::RemoveAsset:
      erase_at(copy, p);
      break;
    case DamageKind::WrongType:
      copy.at(p) = wrong_type_for(copy.at(p));
      break;
    case DamageKind::DanglingReference:
      if (d.element >= 0)
        copy.at(p).at(static_cast<std::size_t>(d.element)) = "missing/reference";
      else
        copy.at(p) = "missing/reference";
      break;
    case DamageKind::ShortList:
      // [1920, 1080] becomes [1920]. The listing skips empty lists, for which size() - 1 would
      // wrap round.
      copy.at(p).erase(copy.at(p).size() - 1);
      break;
    case DamageKind::EmptyList:
      copy.at(p) = Json::array();
      break;
    case DamageKind::MissingTemplate:
      copy.at(p) = "missing/template";
      break;
    case DamageKind::MissingAssetFile:
      // The old name stays inside the new one: sprites/play.png becomes missing/sprites/play.png.
      copy.at(p) = "missing/" + copy.at(p).get<std::string>();
      break;
    case DamageKind::CutFile:
      break;
  }
  return copy.dump(1);
}

}  // namespace game::soak
