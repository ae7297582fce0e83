#pragma once
// The strokes sheet: every letter form with its strokes drawn over it in
// writing order, each a colour of its own with an arrowhead at its end and its
// number at its start; a red frame marks a form the cooker would refuse.
#include <filesystem>

int draw_stroke_sheet(const std::filesystem::path& content_dir, const std::filesystem::path& out, int first, int last,
                      int cell);
