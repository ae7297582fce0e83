#pragma once
// What a content document will ask the asset store for when it is built, so
// the loading thread can decode it beforehand. Reads JSON only: safe off the
// main thread.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ContentNeeds {
  std::vector<std::string> templates;  // ids of the templates it instances, first use first
  std::vector<std::string> assets;     // known asset ids among its component field values
};

// Adds to `needs` what `document` refers to, skipping ids already listed.
// Templates' own contents are not read here (the caller loads them first).
void scan_content(const nlohmann::json& document, ContentNeeds& needs);
// Appends `id` unless it is listed already.
void add_need(std::vector<std::string>& list, const std::string& id);

}  // namespace engine
