// The bare reference: what the same libraries cost with no engine on top.
// A window and renderer opened as the game opens them, one font and one OGG,
// then every frame the items the game drew on one of its screens (its draw
// log): the same cooked sprites, in the same order, at the same places and
// sizes, and labels of the same sizes. It reports its milestones and frames in the game's own format
// (app/frame_log.h), so the bench can set the two side by side.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/frame_log.h"
#include "bench/reference/drawn_frame.h"
#include "bench/reference/reference_options.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/tile_geometry.h"

namespace {

// Each clock has its own starting point, so only differences between two readings of the same
// clock mean anything.
double clock_ms(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Writes milestones to stderr and one line per frame to the log. Call begin_frame before
// end_frame, which subtracts the three readings kept from it. If the log cannot be opened, log_
// stays null and the run goes on without one.
class Report {
 public:
  Report(bool milestones, const std::string& frame_log) : milestones_(milestones) {
    if (!frame_log.empty()) log_ = std::fopen(frame_log.c_str(), "w");
    if (log_) std::fprintf(log_, "%s\n", app::kFrameLogHeader);
  }
  ~Report() {
    if (log_) std::fclose(log_);
  }
  void milestone(const char* name, double ms) {
    if (milestones_) std::fprintf(stderr, "timing %s %.3f\n", name, ms);
  }
  void begin_frame() {
    wall_ = clock_ms(CLOCK_MONOTONIC);
    thread_ = clock_ms(CLOCK_THREAD_CPUTIME_ID);
    process_ = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
  }
  // After the present; the busy time of the frame, in seconds.
  double end_frame(long long frame, int images, int texts, double area) {
    const double wall = clock_ms(CLOCK_MONOTONIC);
    const double thread = clock_ms(CLOCK_THREAD_CPUTIME_ID), process = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
    if (log_) {
      // The second column is the end of the frame in milliseconds; the three durations are in
      // microseconds, so 4.2 ms is logged as 4200. Wall time includes any wait for vsync inside
      // the present, while the CPU clocks leave waiting out. The process clock also counts other
      // threads, such as the mixer's.
      std::fprintf(log_, "%lld\t%.3f\t0\tref\t%.0f\t%.0f\t%.0f\t%d\t%d\t%.0f\n", frame, wall, (wall - wall_) * 1e3,
                   (thread - thread_) * 1e3, (process - process_) * 1e3, images, texts, area);
    }
    return (wall - wall_) / 1e3;
  }

 private:
  bool milestones_;
  std::FILE* log_ = nullptr;
  double wall_ = 0, thread_ = 0, process_ = 0;
};

// The game's sprites as a bare program would load them: one texture per
// cooked file, filtered, blended when the file has an alpha channel.
class Textures {
 public:
  explicit Textures(SDL_Renderer* r) : renderer_(r) {}
  ~Textures() {
    for (auto& [file, t] : textures_)
      if (t) SDL_DestroyTexture(t);
  }
  SDL_Texture* get(const bench::DrawnItem& item) {
    // The null entry goes in before loading, so a file that fails is reported once and then found
    // as null, not read again every frame. For an SVG, the first item to ask settles the raster
    // size.
    auto [it, fresh] = textures_.try_emplace(item.file, nullptr);
    if (!fresh) return it->second;
    SDL_Surface* s = nullptr;
    if (is_svg(item.file) && item.width > 0 && item.height > 0) {
      if (SDL_RWops* rw = SDL_RWFromFile(item.file.c_str(), "rb")) {
        s = IMG_LoadSizedSVG_RW(rw, item.width, item.height);
        // The sized SVG loader leaves the stream open, so it is closed here.
        SDL_RWclose(rw);
      }
    } else {
      s = IMG_Load(item.file.c_str());
    }
    if (!s) {
      std::cerr << "bench_reference: " << item.file << ": " << IMG_GetError() << "\n";
      return nullptr;
    }
    it->second = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (it->second) SDL_SetTextureScaleMode(it->second, SDL_ScaleModeLinear);
    return it->second;
  }

 private:
  static bool is_svg(const std::string& f) { return f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0; }
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;
};

// Labels shaped once with the one font at each size, as textures.
class Labels {
 public:
  Labels(SDL_Renderer* r, std::string font) : renderer_(r), font_(std::move(font)) {}
  ~Labels() {
    for (auto& [key, l] : labels_)
      if (l.texture) SDL_DestroyTexture(l.texture);
    for (auto& [size, f] : fonts_)
      if (f) TTF_CloseFont(f);
  }
  // A label that could not be made keeps a null texture, which the frame loop skips.
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // The reference stays good while other labels are added, because map entries do not move.
  const Label& get(const bench::DrawnItem& item) {
    // The numbers hold no slash and the text comes last, so keys such as "48/0/Go" stay
    // unambiguous even when the text has slashes.
    const std::string key = std::to_string(item.pixel_size) + "/" + std::to_string(item.wrap) + "/" + item.text;
    auto [it, fresh] = labels_.try_emplace(key);
    if (!fresh) return it->second;
    TTF_Font* f = font(item.pixel_size);
    if (!f) return it->second;
    // The colour is drawn into the texture at full opacity; the item's own alpha is applied each
    // time the label is copied to the screen.
    const SDL_Color c{item.color[0], item.color[1], item.color[2], 255};
    SDL_Surface* s = item.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, item.text.c_str(), c, item.wrap)
                                   : TTF_RenderUTF8_Blended(f, item.text.c_str(), c);
    if (!s) return it->second;
    it->second.texture = SDL_CreateTextureFromSurface(renderer_, s);
    it->second.w = s->w;
    it->second.h = s->h;
    SDL_FreeSurface(s);
    return it->second;
  }
  // Tests that the font file opens before anything is drawn. The font opened here stays in the
  // cache for labels of that size.
  bool ready() { return font(48) != nullptr; }

 private:
  TTF_Font* font(int size) {
    auto [it, fresh] = fonts_.try_emplace(size, nullptr);
    if (fresh) it->second = TTF_OpenFont(font_.c_str(), size);
    return it->second;
  }
  SDL_Renderer* renderer_;
  std::string font_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, Label> labels_;
};

bool near(float a, float b) { return std::fabs(a - b) < 0.5f; }

// Draws one image in the cheapest way that fits: a filled box without a texture, a run of tile
// copies for a repeating window, a plain or mirrored copy for an upright one, and two triangles
// for the rest. Screen y grows downwards. A null texture means a plain rectangle, so a file that
// failed to load must not reach this.
void draw_image(SDL_Renderer* r, SDL_Texture* t, const bench::DrawnItem& item) {
  const auto& c = item.corners;  // bl, br, tr, tl
  const auto& col = item.color;
  const float x0 = std::min({c[0], c[2], c[4], c[6]}), x1 = std::max({c[0], c[2], c[4], c[6]});
  const float y0 = std::min({c[1], c[3], c[5], c[7]}), y1 = std::max({c[1], c[3], c[5], c[7]});
  // Upright means each side is level or plumb to within half a pixel, so rounding in the log does
  // not send a straight picture down the triangle path.
  const bool upright = near(c[1], c[3]) && near(c[5], c[7]) && near(c[0], c[6]) && near(c[2], c[4]);
  if (!t) {
    SDL_SetRenderDrawBlendMode(r, col[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, col[0], col[1], col[2], col[3]);
    const SDL_FRect box{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(r, &box);
    return;
  }
  // These settings stay on the texture, and several items may share one, so they are set again for
  // each item.
  SDL_SetTextureColorMod(t, col[0], col[1], col[2]);
  SDL_SetTextureAlphaMod(t, col[3]);
  // The texture window, SDL's way up (v down), kept inside the texture.
  const auto& w = item.window;
  const float u0 = std::clamp(w[0], 0.f, 1.f), u1 = std::clamp(w[0] + w[2], 0.f, 1.f);
  // The log's v runs up and SDL's runs down, so the top edge is 1 - v - height. A window with v
  // 0.5 and height 0.25 gives v0 = 0.25 and v1 = 0.5.
  const float v0 = std::clamp(1 - w[1] - w[3], 0.f, 1.f), v1 = std::clamp(1 - w[1], 0.f, 1.f);
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  // A window reaching outside 0 to 1 repeats the texture: a width of 3 from u = 0 shows it three
  // times across. Only unmirrored pictures take the tiled path, hence the two corner tests below.
  const bool repeats = w[0] < 0 || w[1] < 0 || w[0] + w[2] > 1 || w[1] + w[3] > 1;
  if (upright && repeats && c[2] > c[0] && c[7] < c[1]) {
    // A repeating background, copied once per copy of the texture it shows.
    const auto copies = engine::tile_copies(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                                            static_cast<int>(std::lround(x1 - x0)),
                                            static_cast<int>(std::lround(y1 - y0)), tw, th, {w[0], w[1]}, {w[2], w[3]});
    for (const engine::TileCopy& p : copies) {
      const SDL_Rect src{p.sx, p.sy, p.sw, p.sh}, dst{p.dx, p.dy, p.dw, p.dh};
      SDL_RenderCopy(r, t, &src, &dst);
    }
    // With no copies to draw, the code falls through to a single copy of the clamped window.
    if (!copies.empty()) return;
  }
  if (upright) {
    const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    // Fractions become whole texels: u from 0.25 to 0.75 of a 200-pixel texture gives x = 50 and
    // width 100. A sliver that truncates to nothing still takes one texel.
    const SDL_Rect src{static_cast<int>(u0 * fw), static_cast<int>(v0 * fh),
                       std::max(1, static_cast<int>((u1 - u0) * fw)), std::max(1, static_cast<int>((v1 - v0) * fh))};
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // The box comes from the smallest and largest corners, so it has lost any mirroring. A
    // bottom-right corner left of the bottom-left one means a horizontal flip; a top corner below
    // the bottom one means a vertical flip.
    const int flip = (c[2] < c[0] ? SDL_FLIP_HORIZONTAL : 0) | (c[7] > c[1] ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0)
      SDL_RenderCopyF(r, t, &src, &dst);
    else
      SDL_RenderCopyExF(r, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{c[0], c[1]}, white, {u0, v1}},
                           {{c[2], c[3]}, white, {u1, v1}},
                           {{c[4], c[5]}, white, {u1, v0}},
                           {{c[6], c[7]}, white, {u0, v0}}};
  // Two triangles share the diagonal from bottom-left to top-right.
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, v, 4, corners, 6);
}

constexpr double kPacedFrameSeconds = 1.0 / 60;

}  // namespace

int main(int argc, char** argv) {
  // Read before the options are parsed, so that work counts too; it is printed once they say
  // whether timings are wanted.
  const double started = clock_ms(CLOCK_MONOTONIC);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bench::ReferenceParse parsed = bench::parse_reference_options(args);
  if (!parsed.error.empty()) {
    std::cerr << "bench_reference: " << parsed.error << "\n" << bench::reference_usage();
    return 2;
  }
  const bench::ReferenceOptions& o = parsed.options;
  Report report(o.timing, o.frame_log);
  report.milestone("main", started);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "bench_reference: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "bench_reference: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (o.unpaced ? 0 : SDL_RENDERER_PRESENTVSYNC));
  // The fallback does not ask for vsync, so a paced run then relies on the pacer alone.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::cerr << "bench_reference: " << SDL_GetError() << "\n";
    return 1;
  }
  report.milestone("window", clock_ms(CLOCK_MONOTONIC));

  // The sound, as the game opens its mixer; a missing device is not fatal.
  Mix_Chunk* sound = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    Mix_Init(MIX_INIT_OGG);
    sound = Mix_LoadWAV(o.ogg.c_str());
    // Looping without end keeps the mixer busy through the measured frames.
    if (sound) Mix_PlayChannel(-1, sound, -1);
  }
  if (!sound) std::cerr << "bench_reference: no sound: " << Mix_GetError() << "\n";

  std::ifstream draws(o.draws);
  // A log that cannot be opened reads as an empty one, so it is reported as a missing phase.
  const bench::DrawnFrame frame = bench::read_drawn_frame(draws, o.phase);
  if (!frame.error.empty()) {
    std::cerr << "bench_reference: " << o.draws << ": " << frame.error << "\n";
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  {
    // These live in an inner block so that the fonts close before TTF_Quit and the textures go
    // before their renderer.
    Textures textures(renderer);
    Labels labels(renderer, o.font);
    if (!labels.ready()) {
      std::cerr << "bench_reference: " << o.font << ": " << TTF_GetError() << "\n";
      return 1;
    }
    int images = 0, texts = 0;
    // One pass over the items fills both caches before "ready", so the timed frames reuse what is
    // loaded. The counts and the area are the same for each frame, since the list does not change.
    for (const bench::DrawnItem& item : frame.items) {
      if (item.kind == bench::DrawnItem::Kind::Text) {
        labels.get(item);
        ++texts;
      } else {
        if (!item.file.empty()) textures.get(item);
        ++images;
      }
    }
    const double area = bench::covered_pixels(frame);
    report.milestone("ready", clock_ms(CLOCK_MONOTONIC));

    // Paced by the game's own rule, so the two are held to the same cap.
    engine::FramePacer pacer(kPacedFrameSeconds);
    bool quit = false;
    for (long long n = 1; n <= o.frames && !quit; ++n) {
      report.begin_frame();
      SDL_Event e;
      // A quit only sets the flag: the current frame is still drawn and logged, and the loop ends
      // after it.
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) quit = true;
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      // Set every frame, because plain rectangles change the draw colour.
      SDL_SetRenderDrawColor(renderer, 250, 240, 210, 255);
      SDL_RenderClear(renderer);
      for (const bench::DrawnItem& item : frame.items) {
        if (item.kind == bench::DrawnItem::Kind::Image) {
          SDL_Texture* t = item.file.empty() ? nullptr : textures.get(item);
          // A named file without a texture is skipped; passed on, it would be painted as a plain
          // rectangle.
          if (t || item.file.empty()) draw_image(renderer, t, item);
          continue;
        }
        const Labels::Label& l = labels.get(item);
        if (!l.texture) continue;
        SDL_SetTextureAlphaMod(l.texture, item.color[3]);
        // Centres the label in its logged box: a 60-pixel label in a 100-pixel box at x = 20
        // starts at 40. A label larger than the box sticks out evenly on both sides.
        const SDL_Rect dst{static_cast<int>(item.x + (item.w - static_cast<float>(l.w)) / 2),
                           static_cast<int>(item.y + (item.h - static_cast<float>(l.h)) / 2), l.w, l.h};
        SDL_RenderCopy(renderer, l.texture, nullptr, &dst);
      }
      SDL_RenderPresent(renderer);
      // Logged after the present and before the delay, so the pacer's wait is not counted as frame
      // time.
      report.end_frame(n, images, texts, area);
      if (n == 1) report.milestone("first_frame", clock_ms(CLOCK_MONOTONIC));
      // The pacer works in seconds and SDL_Delay in whole milliseconds, so a wait of 0.0125 s is
      // cut to 12 ms.
      if (!o.unpaced) SDL_Delay(static_cast<Uint32>(pacer.wait_after(clock_ms(CLOCK_MONOTONIC) / 1000) * 1000));
    }
  }
  // The block has ended, so this time includes freeing the textures and fonts.
  report.milestone("end", clock_ms(CLOCK_MONOTONIC));

  TTF_Quit();
  if (sound) {
    // Playback stops before the chunk is freed, and the chunk is freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_FreeChunk(sound);
    Mix_CloseAudio();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
