// The bare reference: what the same libraries cost with no engine on top.
// A window and renderer opened as the game opens them, one PNG, one font and
// one OGG, then N sprites and M labels drawn every frame for a given number
// of frames. It reports its milestones and frames in the game's own format
// (app/frame_log.h), so the bench can set the two side by side.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame_log.h"
#include "bench/reference/reference_options.h"
#include "engine/sdl/frame_pacer.h"

namespace {

double clock_ms(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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

struct Label {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

Label make_label(SDL_Renderer* r, TTF_Font* font, const std::string& text) {
  Label l;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 60, 30, 255});
  if (!s) return l;
  l.texture = SDL_CreateTextureFromSurface(r, s);
  if (l.texture) {
    SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeLinear);
  }
  l.w = s->w;
  l.h = s->h;
  SDL_FreeSurface(s);
  return l;
}

void draw_as_triangles(SDL_Renderer* r, SDL_Texture* t, const SDL_FRect& d) {
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{d.x, d.y + d.h}, white, {0, 1}},
                           {{d.x + d.w, d.y + d.h}, white, {1, 1}},
                           {{d.x + d.w, d.y}, white, {1, 0}},
                           {{d.x, d.y}, white, {0, 0}}};
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, v, 4, corners, 6);
}

constexpr double kPacedFrameSeconds = 1.0 / 60;

}  // namespace

int main(int argc, char** argv) {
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
    if (sound) Mix_PlayChannel(-1, sound, -1);
  }
  if (!sound) std::cerr << "bench_reference: no sound: " << Mix_GetError() << "\n";

  IMG_Init(IMG_INIT_PNG);
  SDL_Texture* sprite = IMG_LoadTexture(renderer, o.png.c_str());
  if (!sprite) {
    std::cerr << "bench_reference: " << o.png << ": " << IMG_GetError() << "\n";
    return 1;
  }
  // Filtered and blended as the game draws its sprites and labels.
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
  int sw = 0, sh = 0;
  SDL_QueryTexture(sprite, nullptr, nullptr, &sw, &sh);
  TTF_Init();
  TTF_Font* font = TTF_OpenFont(o.font.c_str(), 48);
  if (!font) {
    std::cerr << "bench_reference: " << o.font << ": " << TTF_GetError() << "\n";
    return 1;
  }
  std::vector<Label> labels;
  for (int i = 0; i < o.labels; ++i)
    labels.push_back(make_label(renderer, font, "Lemon Drop Garden " + std::to_string(i)));
  report.milestone("ready", clock_ms(CLOCK_MONOTONIC));

  // Each sprite covers an equal share of the area, keeping its aspect.
  float dw = static_cast<float>(sw), dh = static_cast<float>(sh);
  if (o.area_px > 0 && o.sprites > 0) {
    const double k = std::sqrt(o.area_px / o.sprites / (static_cast<double>(sw) * sh));
    dw = static_cast<float>(sw * k);
    dh = static_cast<float>(sh * k);
  }
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.sprites)))));
  // Paced by the game's own rule, so the two are held to the same cap.
  engine::FramePacer pacer(kPacedFrameSeconds);
  bool quit = false;
  for (long long frame = 1; frame <= o.frames && !quit; ++frame) {
    report.begin_frame();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_SetRenderDrawColor(renderer, 250, 240, 210, 255);
    SDL_RenderClear(renderer);
    const float drift = static_cast<float>(frame % 120);
    for (int i = 0; i < o.sprites; ++i) {
      const float cx = (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns) * static_cast<float>(ow);
      const float cy = (static_cast<float>(i / columns) + 0.5f) / static_cast<float>(columns) * static_cast<float>(oh);
      SDL_FRect dst{cx - dw / 2 + drift, cy - dh / 2, dw, dh};
      if (o.geometry)
        draw_as_triangles(renderer, sprite, dst);
      else
        SDL_RenderCopyF(renderer, sprite, nullptr, &dst);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (!labels[i].texture) continue;
      SDL_Rect dst{40, 40 + static_cast<int>(i % 12) * 60, labels[i].w, labels[i].h};
      SDL_RenderCopy(renderer, labels[i].texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    report.end_frame(frame, o.sprites, static_cast<int>(labels.size()), static_cast<double>(dw) * dh * o.sprites);
    if (frame == 1) report.milestone("first_frame", clock_ms(CLOCK_MONOTONIC));
    if (!o.unpaced) SDL_Delay(static_cast<Uint32>(pacer.wait_after(clock_ms(CLOCK_MONOTONIC) / 1000) * 1000));
  }
  report.milestone("end", clock_ms(CLOCK_MONOTONIC));

  for (Label& l : labels)
    if (l.texture) SDL_DestroyTexture(l.texture);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyTexture(sprite);
  if (sound) {
    Mix_HaltChannel(-1);
    Mix_FreeChunk(sound);
    Mix_CloseAudio();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
