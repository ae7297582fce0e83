#pragma once
// Builds scene objects from content JSON (scene and template files; the
// format is in CONTENT_FORMAT.md). Creation callbacks wait until every field
// of the file is filled. Content errors are reported and skipped: whatever
// is right still loads, and nothing throws.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "engine/scene/content_error.h"

namespace engine {

class Template;
struct TypeInfo;

struct ContentLoad {
  std::vector<Object*> roots;  // built roots still alive once creation callbacks ran
  std::vector<ContentError> errors;
};

class ContentLoader final : public FieldContext {
 public:
  explicit ContentLoader(World& world) : world_(world) {}

  // Builds every root object of the document, under `parent` when given.
  ContentLoad load(const nlohmann::json& document, const std::string& file, Object* parent = nullptr);
  ContentLoad load_text(std::string_view text, const std::string& file, Object* parent = nullptr);
  ContentLoad load_file(const std::string& path, Object* parent = nullptr);
  // Builds one instance of a template: its single root object.
  ContentLoad instantiate(const Template& t, Object* parent = nullptr);

  // FieldContext, for the file whose fields are being filled.
  Object* find_object(std::string_view path) override;
  bool asset_known(std::string_view id) override;
  std::string path_of(const Object* object) override;

 private:
  // The roots of one file (a scene, or one template instance), by the names
  // the file gives them: paths inside that file start from these.
  struct Scope {
    std::string file;
    std::vector<std::pair<std::string, ObjectRef>> roots;
  };
  struct PendingFields {
    HandleId component;
    const TypeInfo* type;
    const nlohmann::json* fields;
    const Scope* scope;
    std::string object_path;
  };

  ContentLoad run(const nlohmann::json& document, const std::string& file, Object* parent, bool single_root);
  const nlohmann::json* root_list(const nlohmann::json& document, const std::string& file);
  Object* build_object(const nlohmann::json& j, Object* parent, Scope& scope, const std::string& parent_path);
  Object* build_instance(const nlohmann::json& j, Object* parent, Scope& scope, const std::string& path);
  void build_components(Object& o, const nlohmann::json& list, const Scope& scope, const std::string& path);
  void build_children(Object& o, const nlohmann::json& list, Scope& scope, const std::string& path);
  void fill_fields(const PendingFields& p);
  void report(const std::string& file, const std::string& path, const std::string& field, std::string message);

  World& world_;
  ContentErrors errors_;
  std::deque<Scope> scopes_;  // stable addresses while a load runs
  std::vector<PendingFields> pending_;
  std::vector<std::string> template_stack_;  // templates being instanced, against self-inclusion
  const Scope* filling_ = nullptr;
};

}  // namespace engine
