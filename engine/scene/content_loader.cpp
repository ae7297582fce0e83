/*
 * Turns content JSON into live objects in two passes: the first builds the tree and queues each
 * component's fields, the second fills them. The load functions and instantiate end in run once
 * they have a document; run opens a world batch and sends each root to build_object, which
 * recurses through build_children and hands template instances to build_instance. Each file or
 * template instance gets its own Scope, and filling_ selects the one that find_object and path_of
 * search. Queued fields point into the documents and scopes, so both must outlive the second pass.
 */
#include "engine/scene/content_loader.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/scene/content_json.h"
#include "engine/scene/object_properties.h"
#include "engine/scene/template.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Deeper than any authored nesting; stops a template that includes itself
// through another one.
constexpr std::size_t kMaxTemplateDepth = 16;

std::string join(const std::string& parent_path, const std::string& name) {
  return parent_path.empty() ? name : parent_path + "/" + name;
}

// Calling get<std::string>() on a non-string would throw, so other values are dumped: a type of 5
// becomes "5" and can be named in a report.
std::string type_name_of(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

}  // namespace

ContentLoad ContentLoader::load(const Json& document, const std::string& file, Object* parent) {
  return run(document, file, parent, false);
}

// Parse errors go into a local list because run clears errors_ at its start. The parsed document
// stays in this frame until run returns, which the queued field pointers rely on.
ContentLoad ContentLoader::load_text(std::string_view text, const std::string& file, Object* parent) {
  ContentErrors errors;
  auto doc = parse_content(text, file, errors);
  if (!doc) return {{}, errors.take()};
  return run(*doc, file, parent, false);
}

ContentLoad ContentLoader::load_file(const std::string& path, Object* parent) {
  ContentErrors errors;
  auto doc = read_content_file(path, errors);
  if (!doc) return {{}, errors.take()};
  return run(*doc, path, parent, false);
}

ContentLoad ContentLoader::instantiate(const Template& t, Object* parent) {
  return run(t.document(), t.file(), parent, true);
}

void ContentLoader::report(const std::string& file, const std::string& path, const std::string& field,
                           std::string message) {
  errors_.add(file, path, field, std::move(message));
}

const Json* ContentLoader::root_list(const Json& document, const std::string& file) {
  if (!document.is_object()) {
    report(file, "", "", "expected an object with \"objects\"");
    return nullptr;
  }
  auto it = document.find("objects");
  if (it == document.end() || !it->is_array()) {
    report(file, "", "objects", "expected a list of objects");
    return nullptr;
  }
  return &*it;
}

ContentLoad ContentLoader::run(const Json& document, const std::string& file, Object* parent, bool single_root) {
  // Starts from a clean state so one loader can serve many loads in turn. A nested load on the
  // same loader would wipe the queue and scopes the outer one is still using.
  errors_ = {};
  scopes_.clear();
  pending_.clear();
  template_stack_.clear();
  ContentLoad out;
  // This return and the one after root_list come before begin_batch, so they owe no end_batch.
  if (parent && parent->destroyed()) {
    report(file, "", "", "the object to build under is gone");
    out.errors = errors_.take();
    return out;
  }
  const Json* roots = root_list(document, file);
  if (!roots) {
    out.errors = errors_.take();
    return out;
  }
  if (single_root && roots->size() != 1)
    report(
        file, "", "objects",
        roots->empty() ? "a template needs one root object" : "a template has one root object; the others are skipped");

  world_.begin_batch();
  try {
    // Pass 1: the whole tree with its components, so that every path exists.
    Scope& scope = scopes_.emplace_back();
    scope.file = file;
    // A template builds at most its first root: three roots give a count of 1, and an empty list
    // stays 0. A scene file builds them all.
    std::size_t count = single_root ? std::min<std::size_t>(roots->size(), 1) : roots->size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Object* o = build_object((*roots)[i], parent, scope, "")) {
        scope.roots.emplace_back(o->name(), ObjectRef(o));
        out.roots.push_back(o);
      }
    }
    // Pass 2: fields, now that references anywhere in the file resolve.
    for (const PendingFields& p : pending_) fill_fields(p);
  } catch (const std::exception& e) {
    // Every check above reports and goes on; this keeps the batch balanced if one was missed.
    report(file, "", "", std::string("content could not be read: ") + e.what());
  }
  // Cleared before the batch ends, so creation callbacks find no file scope, and before scopes_ is
  // emptied, which would leave the pointer dangling.
  filling_ = nullptr;
  // Stands after the try block so that the batch is closed whether or not something was thrown.
  world_.end_batch();

  // A creation callback may have removed its own object (a second single instance).
  std::erase_if(out.roots, [&](Object* o) { return o->destroyed(); });
  out.errors = errors_.take();
  pending_.clear();
  scopes_.clear();
  return out;
}

// Builds one object and everything below it, parent first. Null means that nothing was built for
// this node; callers skip it and go on with its siblings.
Object* ContentLoader::build_object(const Json& j, Object* parent, Scope& scope, const std::string& parent_path) {
  if (!j.is_object()) {
    report(scope.file, parent_path, "", "expected an object, found " + j.dump());
    return nullptr;
  }
  // A missing or wrongly typed name falls back to "Object", and later reports for this node use
  // that name in their path.
  std::string name = "Object";
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string())
      name = it->get<std::string>();
    else
      report(scope.file, join(parent_path, name), "name", "expected a string");
  }
  const std::string path = join(parent_path, name);
  if (j.contains("template")) return build_instance(j, parent, scope, path);

  Object* o = world_.create_object(name, parent);
  apply_object_properties(*o, j, *this, [&](const std::string& field, const std::string& message) {
    report(scope.file, path, field, message);
  });
  for (auto& [key, value] : j.items()) {
    if (key == "name" || key == "components" || key == "children" || is_object_property(key)) continue;
    report(scope.file, path, key, "unknown object property");
  }
  if (auto it = j.find("components"); it != j.end()) build_components(*o, *it, scope, path);
  if (auto it = j.find("children"); it != j.end()) build_children(*o, *it, scope, path);
  return o;
}

// Builds the template's root through build_object in a fresh scope, then lays the instance's own
// properties over it. The caller has already seen the "template" key, which the const operator[]
// below needs.
Object* ContentLoader::build_instance(const Json& j, Object* parent, Scope& scope, const std::string& path) {
  const Json& id_json = j["template"];
  if (!id_json.is_string()) {
    report(scope.file, path, "template", "expected a template path");
    return nullptr;
  }
  const std::string id = id_json.get<std::string>();
  // The stack holds only templates now being built. If "a" includes "b" and "b" includes "a", the
  // second "a" is refused; with 16 open, a further one is refused whatever its id.
  if (std::find(template_stack_.begin(), template_stack_.end(), id) != template_stack_.end() ||
      template_stack_.size() >= kMaxTemplateDepth) {
    report(scope.file, path, "template", "template \"" + id + "\" includes itself");
    return nullptr;
  }
  const Template* t = AssetStore::instance().find<Template>(id);
  if (!t) {
    report(scope.file, path, "template", "no template \"" + id + "\"");
    return nullptr;
  }
  const Json* roots = root_list(t->document(), t->file());
  if (!roots) return nullptr;
  if (roots->size() != 1)
    report(
        t->file(), "", "objects",
        roots->empty() ? "a template needs one root object" : "a template has one root object; the others are skipped");
  if (roots->empty()) return nullptr;

  // The template's own references are paths from its own root, under the
  // name the template gives it, whatever the instance is called.
  Scope& inner = scopes_.emplace_back();
  inner.file = t->file();
  template_stack_.push_back(id);
  Object* o = build_object((*roots)[0], parent, inner, "");
  // Popped as soon as the subtree is built, so a sibling may use the same template again.
  template_stack_.pop_back();
  if (!o) return nullptr;
  // Recorded before set_name below changes the name. If the template calls its root "Card" and the
  // instance is "Card1", "Card/Icon" still resolves inside the template.
  inner.roots.emplace_back(o->name(), ObjectRef(o));

  // The instance's own keys override the template's.
  if (auto it = j.find("name"); it != j.end() && it->is_string()) o->set_name(it->get<std::string>());
  // Runs after the template's own properties were applied, so the instance's values win. Problems
  // are reported against the file that holds the instance, not the template's.
  apply_object_properties(*o, j, *this, [&](const std::string& field, const std::string& message) {
    report(scope.file, path, field, message);
  });
  for (auto& [key, value] : j.items()) {
    if (key == "name" || key == "template" || is_object_property(key)) continue;
    report(scope.file, path, key, "a template instance overrides only name, tag, active, rect and transform");
  }
  return o;
}

void ContentLoader::build_components(Object& o, const Json& list, const Scope& scope, const std::string& path) {
  if (!list.is_array()) {
    report(scope.file, path, "components", "expected a list");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    const std::string slot = "components[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("type")) {
      report(scope.file, path, slot, "expected an object with a \"type\"");
      continue;
    }
    const std::string type_name = type_name_of(c["type"]);
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) {
      report(scope.file, path, type_name, "unknown component type");
      continue;
    }
    if (!type->create) {
      report(scope.file, path, type_name, "this component type cannot be created from content");
      continue;
    }
    Component* comp = o.add_component(*type);
    if (!comp) continue;
    // Only "enabled" takes effect in this pass; field values wait, since they may refer to objects
    // not yet built.
    for (auto& [key, value] : c.items()) {
      if (key == "type" || key == "fields") continue;
      if (key == "enabled") {
        if (value.is_boolean())
          comp->set_enabled(value.get<bool>());
        else
          report(scope.file, path, type_name + ".enabled", "expected true or false");
        continue;
      }
      report(scope.file, path, type_name + "." + key, "unknown component property (fields go under \"fields\")");
    }
    auto fields = c.find("fields");
    if (fields == c.end()) continue;
    if (!fields->is_object()) {
      report(scope.file, path, type_name + ".fields", "expected an object of field values");
      continue;
    }
    // Keeps a handle id instead of a pointer, so that fill_fields can tell when the component has
    // gone by the second pass.
    pending_.push_back({comp->handle_id(), type, &*fields, &scope, path});
  }
}

void ContentLoader::build_children(Object& o, const Json& list, Scope& scope, const std::string& path) {
  if (!list.is_array()) {
    report(scope.file, path, "children", "expected a list");
    return;
  }
  for (const Json& child : list) build_object(child, &o, scope, path);
}

void ContentLoader::fill_fields(const PendingFields& p) {
  auto* comp = static_cast<Component*>(HandleTable::instance().find(p.component));
  if (!comp || comp->destroyed()) return;
  // References in these fields resolve against the file they were written in, which for a
  // template's component is the template's scope.
  filling_ = p.scope;
  for (auto& [key, value] : p.fields->items()) {
    const std::string field = p.type->name + "." + key;
    const FieldInfo* info = p.type->field(key);
    if (!info) {
      report(p.scope->file, p.object_path, field, p.type->name + " has no field \"" + key + "\"");
      continue;
    }
    // Fresh for each key, so one field's message cannot carry over to the next, and a failed field
    // does not stop the others.
    std::string err;
    bool ok = false;
    try {
      ok = info->load(*comp, value, *this, err);
    } catch (const std::exception& e) {
      // The codecs check types first; this only guards against a value they missed.
      err = e.what();
    }
    if (!ok) report(p.scope->file, p.object_path, field, err.empty() ? "wrong value" : err);
  }
}

// Resolves a path in the scope being filled; outside fill_fields it gives null.
// "Canvas/Board/Cell" splits into head "Canvas" and rest "Board/Cell", and a path without a slash
// is all head. When roots share a name, the search moves on to the next one if the rest is not
// found under the first.
Object* ContentLoader::find_object(std::string_view path) {
  if (!filling_) return nullptr;
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& [name, ref] : filling_->roots) {
    Object* root = ref.get();
    if (!root || name != head) continue;
    if (rest.empty()) return root;
    if (Object* o = root->find(rest)) return o;
  }
  return nullptr;
}

bool ContentLoader::asset_known(std::string_view id) { return AssetStore::instance().known(id); }

// The reverse of find_object: the path starts with the root's recorded name, not its present one,
// so that it can be resolved again in the same scope. An object outside the scope, or a call when
// nothing is being filled, gets the object's own path().
std::string ContentLoader::path_of(const Object* object) {
  if (!object) return {};
  if (filling_) {
    for (auto& [name, ref] : filling_->roots) {
      Object* root = ref.get();
      if (!root || !object->is_descendant_of(root)) continue;
      std::string p = name;
      std::string below;
      // Climbs from the object to the root, putting each name in front: Cell, then Board, gives
      // "/Board/Cell".
      for (const Object* o = object; o != root; o = o->parent()) below = "/" + o->name() + below;
      return p + below;
    }
  }
  return object->path();
}

}  // namespace engine
