/*
 * Lists the templates and assets that a content document names, without building objects.
 * scan_content visits the roots, scan_object recurses through children, and scan_value searches
 * field values at any depth. Parts of the wrong shape are passed over without a report.
 */
#include "engine/scene/content_scan.h"

#include <algorithm>

#include "engine/core/asset.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Any string in a field value may be an asset id; object paths are simply
// not in the catalogue.
void scan_value(const Json& v, ContentNeeds& needs) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (!s.empty() && AssetStore::instance().known(s)) add_need(needs.assets, s);
  } else if (v.is_array() || v.is_object()) {
    for (const Json& e : v) scan_value(e, needs);
  }
}

void scan_object(const Json& o, ContentNeeds& needs) {
  if (!o.is_object()) return;
  // Only the id is noted. The template's own document is not followed, so its needs take a
  // separate scan_content call.
  if (auto t = o.find("template"); t != o.end() && t->is_string()) add_need(needs.templates, t->get<std::string>());
  if (auto cs = o.find("components"); cs != o.end() && cs->is_array()) {
    for (const Json& c : *cs)
      if (c.is_object())
        if (auto f = c.find("fields"); f != c.end()) scan_value(*f, needs);
  }
  if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
    for (const Json& child : *ch) scan_object(child, needs);
}

}  // namespace

// Keeps first-seen order and adds no id twice: "a" added to a, b changes nothing.
void add_need(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void scan_content(const Json& document, ContentNeeds& needs) {
  if (!document.is_object()) return;
  auto roots = document.find("objects");
  if (roots == document.end() || !roots->is_array()) return;
  for (const Json& o : *roots) scan_object(o, needs);
}

}  // namespace engine
