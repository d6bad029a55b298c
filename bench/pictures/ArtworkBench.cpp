// What a repaint of the workspace background costs when the area changes size: drawing the
// vector picture afresh at the area's size (what CPictureBackground does once per size) against
// scaling an already drawn 800 x 600 copy, and both against a 16 ms frame. Also the first
// drawing of each kind of picture, which start-up pays once.
//
//   build/bench/pictures_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "pictures/ui/Artwork.h"

#include <benchmark/benchmark.h>

namespace qvr::pictures {
namespace {

const ArtworkEntry& Background() {
    return *FindArtwork(ArtKind::Bitmap, art::kBackground);
}

void BM_BackgroundVectorAtAreaSize(benchmark::State& state) {
    Artwork art;
    const QSize area(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(art.Render(Background(), QRectF(0, 0, 800, 600), area, 1.0));
    }
}
BENCHMARK(BM_BackgroundVectorAtAreaSize)
    ->Args({1024, 500})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);

void BM_BackgroundScaledCopy(benchmark::State& state) {
    Artwork art;
    const QImage whole = art.Image(Background(), 1.0);
    const QSize area(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            whole.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}
BENCHMARK(BM_BackgroundScaledCopy)
    ->Args({1024, 500})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);

// Parsing and drawing every picture once, as a fresh program does over its start.
void BM_EveryPictureFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        Artwork art;
        for (const ArtworkEntry& e : AllArtwork()) {
            benchmark::DoNotOptimize(art.Image(e, 1.0));
        }
    }
}
BENCHMARK(BM_EveryPictureFirstTime)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qvr::pictures
