#pragma once
// What made each stage's outputs. Every folder of stage code under
// tools/cooker/ has a hash of its files and of the cooker files they include,
// written at build time (tools/cooker_code.cmake). The cooker keeps the hash
// a stage last ran with in the work folder; when it differs, the stage's
// outputs count as older than its code and are made again. So rebuilding the
// cooker for an engine edit, or editing one stage, does not recook the rest.
#include <filesystem>
#include <string_view>

#include "tools/cooker/cook_context.h"

namespace cooker {

// The hash of a stage folder's code ("visual", "audio", ...); empty when none.
std::string_view stage_code(std::string_view folder);

// Records `code` as the code of the stage `name` in the work folder (the
// record changes only when the code did), and makes up_to_date() redo what
// is older than that record.
void begin_stage(const CookContext& ctx, std::string_view name, std::string_view code);
// Outside a stage, up_to_date() goes by the inputs alone.
void end_stage();

}  // namespace cooker
