// Speed of the collision tests the game makes every frame: a rider's feet box
// against the arena picture, and two riders against each other, at play scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "collide/collide.h"

namespace {

constexpr float kPlayScaleX = 2.299f, kPlayScaleY = 2.0f;

std::shared_ptr<plat::Image> ImageFrom(const std::vector<std::string>& rows) {
  auto image = std::make_shared<plat::Image>();
  plat::Pixmap p;
  p.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.Write(x, y, rows[y][x] == '#' ? 0xFF8060A0u : 0u);
  }
  image->width = p.width;
  image->height = p.height;
  image->frames.push_back(std::move(p));
  return image;
}

// 256 x 224: three ledges and a floor with a gap, clear sky everywhere else.
std::shared_ptr<plat::Image> Arena() {
  std::vector<std::string> rows(224, std::string(256, '.'));
  auto fill = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) rows[y].replace(x0, x1 - x0, std::string(x1 - x0, '#'));
  };
  fill(20, 90, 60, 66);
  fill(150, 240, 110, 116);
  fill(60, 180, 160, 166);
  fill(0, 100, 200, 224);
  fill(156, 256, 200, 224);
  return ImageFrom(rows);
}

// 16 x 24: a rider on a flying mount.
std::shared_ptr<plat::Image> Rider() {
  return ImageFrom({
      "......###.......", ".....#####......", ".....#####......", "......###.......",
      ".....#####...##.", "....#######.##..", "...##.###.###...", "...#..#######...",
      "......#####.....", "......#####.....", ".....##...##....", "##..##.....##..#",
      "###############.", ".##############.", "..############..", "...##########...",
      "....########....", ".....######.....", "......#..#......", "......#..#......",
      "......#..#......", ".....##..##.....", "....##....##....", "................",
  });
}

// Arg: the box's window y. Rows 120 and 399 are just above a ledge and the
// floor (hits), 200 is open sky (a miss after the same walk down the screen).
void BM_ImageHitsRect(benchmark::State& state) {
  auto arena = Arena();
  plat::SetScale(kPlayScaleX, kPlayScaleY);
  const float y = static_cast<float>(state.range(0));
  bool hit = false;
  for (auto _ : state) {
    hit = collide::ImageHitsRect(arena.get(), 0, 0, 0, 80 * kPlayScaleX, y, 10, 1);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel(hit ? "hit" : "miss");
  plat::SetScale(1, 1);
}
BENCHMARK(BM_ImageHitsRect)->Arg(119)->Arg(200)->Arg(399)->Repetitions(9)->ReportAggregatesOnly();

// Arg: how far the second rider is moved along x, in logical pixels. At 8 the
// two overlap by half; at 12 their boxes overlap but not a pixel does.
void BM_ImagesTouch(benchmark::State& state) {
  auto first = Rider();
  auto second = Rider();
  plat::SetScale(kPlayScaleX, kPlayScaleY);
  const float dx = static_cast<float>(state.range(0)) * kPlayScaleX;
  bool hit = false;
  for (auto _ : state) {
    hit = collide::ImagesTouch(first.get(), 100, 100, 0, second.get(), 100 + dx, 100, 0);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel(hit ? "hit" : "miss");
  plat::SetScale(1, 1);
}
BENCHMARK(BM_ImagesTouch)->Arg(8)->Arg(12)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
