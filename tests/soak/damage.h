#pragma once
// One damaged spot in cooked content: a field, a component, an object or a
// reference removed or broken, or a file cut short. damage_sites() lists
// every spot of a scene or template document; damage_catalogue_sites()
// every asset entry's ways of going wrong. apply() makes the damaged copy.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::soak {

enum class DamageKind {
  RemoveObject,       // an object and everything under it is gone
  RemoveComponent,    // one component of an object is gone
  RemoveField,        // a component field, or an object's rect, is gone
  WrongType,          // a value of the wrong type: a string for a number, and so on
  DanglingReference,  // a string field (an object path or an asset id) names nothing
  ShortList,          // a list field lost its last entry
  EmptyList,          // a list field is empty
  MissingTemplate,    // a template instance names no template
  CutFile,            // the file ends halfway
  RemoveAsset,        // the catalogue lost an asset's entry
  MissingAssetFile,   // an asset's entry names a file that is not there
};

const char* to_string(DamageKind kind);

struct Damage {
  std::string file;  // relative to the catalogue's folder
  DamageKind kind = DamageKind::CutFile;
  std::string pointer;  // JSON pointer of the spot; empty for the whole file
  int element = -1;     // for a list field's entry, which one

  std::string describe() const;
};

// Every spot of a scene or template document (the parsed file `file`).
std::vector<Damage> damage_sites(const nlohmann::json& document, const std::string& file);
// Ways each asset entry of the catalogue can go wrong.
std::vector<Damage> damage_catalogue_sites(const nlohmann::json& catalogue, const std::string& file);

// The damaged text of the file whose original text and document are given.
std::string apply(const Damage& damage, const std::string& text, const nlohmann::json& document);

}  // namespace game::soak
