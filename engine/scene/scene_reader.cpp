/*
 * Reads a scene file, collects the ids it refers to, then works through templates and other assets
 * so they are in the store before the scene is built. Scanning a template can lengthen the lists
 * while they are being walked. Errors are gathered rather than thrown, and every outcome ends by
 * handing the load its results.
 */
#include "engine/scene/scene_reader.h"

#include "engine/core/asset.h"
#include "engine/scene/content_json.h"
#include "engine/scene/content_scan.h"
#include "engine/scene/template.h"

namespace engine {

namespace {

// Parsing fills the first tenth; assets share the range from here to 0.9.
constexpr float kParsedProgress = 0.1f;

bool stopping(const SceneLoad& load, const StopToken& stop) { return stop.stop_requested() || load.cancelled(); }

// A hook that throws costs one error entry; the asset is still decoded afterwards.
void call_hook(const PreloadHook& hook, const std::string& id, ContentErrors& errors, const std::string& file) {
  if (!hook) return;
  try {
    hook(id);
  } catch (const std::exception& e) {
    errors.add(file, "", "", "preloading \"" + id + "\" failed: " + e.what());
  }
}

// With 2 of 4 done this reports 0.1 + 0.8 * 0.5 = 0.5. The total can grow as templates are
// scanned, which lowers the share, but the load ignores a lower figure.
void report(SceneLoad& load, std::size_t done, std::size_t total) {
  float share = total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
  load.report_progress(kParsedProgress + (SceneLoad::kLoadedProgress - kParsedProgress) * share);
}

}  // namespace

void read_scene(SceneLoad& load, const std::string& file, const PreloadHook& hook, StopToken stop,
                const std::vector<std::string>& extra) {
  ContentErrors errors;
  std::optional<nlohmann::json> doc;
  ContentNeeds needs;
  try {
    doc = read_content_file(file, errors);
    load.report_progress(kParsedProgress);
    if (doc) scan_content(*doc, needs);
    AssetStore& store = AssetStore::instance();
    for (const std::string& id : extra) {
      const AssetEntry* entry = store.entry(id);
      if (!entry) continue;  // e.g. a board for an ordinal the content lacks: its scene says so itself
      add_need(entry->kind == "template" ? needs.templates : needs.assets, id);
    }
    // Templates first: reading one may show more templates and assets.
    std::size_t done = 0;
    // The size is read afresh each pass to reach templates added meanwhile. Listed ids aren't
    // added again, so templates that refer to each other don't loop forever.
    for (std::size_t i = 0; i < needs.templates.size() && !stopping(load, stop); ++i) {
      // A copy, because scanning may grow the vector and move its strings.
      const std::string id = needs.templates[i];
      call_hook(hook, id, errors, file);
      if (const Template* t = store.find<Template>(id)) scan_content(t->document(), needs);
      report(load, ++done, needs.templates.size() + needs.assets.size());
    }
    for (std::size_t i = 0; i < needs.assets.size() && !stopping(load, stop); ++i) {
      const std::string id = needs.assets[i];
      call_hook(hook, id, errors, file);
      store.preload(id);
      // A template named in a field (one the code instances) shows its own assets too.
      if (const AssetEntry* entry = store.entry(id); entry && entry->kind == "template")
        if (const Template* t = store.find<Template>(id)) scan_content(t->document(), needs);
      report(load, ++done, needs.templates.size() + needs.assets.size());
    }
  } catch (const std::exception& e) {
    errors.add(file, "", "", std::string("loading stopped: ") + e.what());
  }
  // Must precede finish_reading(): after that the main thread may take the ids at any moment.
  load.set_asset_ids(std::move(needs.assets));
  load.finish_reading(std::move(doc), errors.take());
}

}  // namespace engine
