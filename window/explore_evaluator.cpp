#include "window/explore_evaluator.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include "engine/expression.h"
#include "rules/expression_refusal.h"
#include "window/toolkit/qt_text.h"

namespace {

// A stopped job ends within a point or two; one more thread lets the next start meanwhile.
constexpr int kJobThreads = 2;
// A job's progress is reported only once it has run this long: the view shows none sooner, and
// the reports of a quick job would only wake the window thread while the sampling has every core.
constexpr auto kQuietProgress = std::chrono::milliseconds(100);
// The map on show, the one being handed over and one more being painted.
constexpr size_t kKeptMaps = 3;

GridResult DefaultSample(CExpression& engine, const GridSettings& s,
                         const SamplingControl& control) {
    return SampleGrid(engine, s, control);
}

// The result's figure, its map painted over spare's pixels if it fits (or already painted as the
// lines were sampled), and its lines.
void MakeContent(ExploreResult& result, const ExploreRequest& request, QImage spare,
                 std::optional<MapOfSampledLines>& sampledMap) {
    const GridResult& grid = *result.grid;
    const QString title = ToQString(request.expression);
    result.contours = request.contours;
    if (sampledMap) {
        result.content = sampledMap->Content(grid, title);
        result.contours.rough = false;
        return;
    }
    if (!request.contours.choice) {
        result.content = MakeFigureContent(grid, request.colors, title, std::move(spare));
        result.contours.rough = false;
        return;
    }
    // The lines' levels are known before the map is painted, from the colour range's ends: they
    // are found meanwhile, on a thread of their own. A range not of the grid's own ends is worked
    // out on both threads, which costs less than waiting for the map.
    FigureContent lines;
    lines.logScale = grid.settings.logScale;
    lines.colors.levelCount = request.colors.levelCount;
    RunOnKeptThreads(2, 2, [&](int k) {
        if (k == 0) {
            result.content = MakeFigureContent(grid, request.colors, title, std::move(spare));
        } else {
            const ColorSpan span = ColorSpanOf(grid, request.colors.range);
            lines.zMin = span.low;
            lines.zMax = span.high;
            result.contours.rough = ApplyContours(lines, grid, request.contours);
        }
    });
    result.content.contours = std::move(lines.contours);
    result.content.contourLabels = lines.contourLabels;
}

}  // namespace

bool SameGrid(const GridSettings& a, const GridSettings& b) {
    return a.xLines == b.xLines && a.yLines == b.yLines && a.xSpacing == b.xSpacing &&
           a.ySpacing == b.ySpacing && a.xMin == b.xMin && a.yMin == b.yMin &&
           a.logScale == b.logScale;
}

bool ApplyContours(FigureContent& content, const GridResult& grid,
                   const ExploreContours& contours) {
    content.contours.clear();
    content.contourLabels = contours.choice && contours.labels;
    if (!contours.choice) return false;
    const int step = contours.rough ? RoughContourStep(grid.settings) : 1;
    AddContours(content, step > 1 ? ThinnedGrid(grid, step) : grid, *contours.choice);
    return step > 1;
}

int RoughContourStep(const GridSettings& s) {
    return std::max(1, std::min<int>(s.xLines, s.yLines) / kRoughLines);
}

ExploreEvaluator::ExploreEvaluator(QObject* parent, Sampler sampler)
    : QObject(parent), sampler_(sampler ? std::move(sampler) : Sampler(DefaultSample)) {
    pool_.setMaxThreadCount(kJobThreads);
}

ExploreEvaluator::~ExploreEvaluator() {
    if (liveStop_) liveStop_->store(true);
    pool_.waitForDone();
}

uint64_t ExploreEvaluator::Request(ExploreRequest request) {
    if (liveStop_) liveStop_->store(true);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    liveStop_ = stop;
    const uint64_t generation = ++latest_;
    pool_.start(
        [this, request = std::move(request), generation, stop] { Run(request, generation, stop); });
    return generation;
}

// On a worker thread: touches nothing of this object but what it posts to the window thread.
void ExploreEvaluator::Run(const ExploreRequest& request, uint64_t generation,
                           const std::shared_ptr<std::atomic<bool>>& stop) {
    if (stop->load()) return;
    CExpression engine;
    if (CompileText(engine, request.expression)) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == latest_) finished_ = generation;
            },
            Qt::QueuedConnection);
        return;
    }
    ApplyParameters(engine, request.parameters);
    int lastPercent = -1;
    SamplingControl control;
    control.stop = stop.get();
    const auto started = std::chrono::steady_clock::now();
    control.onXLine = [this, generation, &lastPercent, started](int percent) {
        if (percent == lastPercent) return;
        if (std::chrono::steady_clock::now() - started < kQuietProgress) return;
        lastPercent = percent;
        QMetaObject::invokeMethod(
            this,
            [this, generation, percent] {
                ++arrived_;
                if (generation == latest_) Q_EMIT Progress(percent);
            },
            Qt::QueuedConnection);
    };
    // Without contour lines, which are found while the map is painted, the map of the grid's own
    // range is painted by the sampling threads as soon as the range is known.
    std::optional<MapOfSampledLines> sampledMap;
    if (!request.contours.choice && MapOfSampledLines::Suits(request.colors)) {
        sampledMap.emplace(request.settings, request.colors, SpareMap());
        control.linesTogether = MapOfSampledLines::kLinesTogether;
        control.onSampledLines = [&sampledMap](const GridResult& g, int first, int last) {
            sampledMap->Paint(g, first, last);
        };
    }
    auto grid = std::make_shared<const GridResult>(sampler_(engine, request.settings, control));
    // A job that got to its end anyway hands its grid in; Deliver tells whether it is stale.
    if (grid->stopped) {
        // The next job paints over its map instead of fresh pages.
        if (sampledMap) KeepMap(sampledMap->TakeMap());
        return;
    }
    auto result = std::make_shared<ExploreResult>();
    result->generation = generation;
    result->colorsVersion = request.colorsVersion;
    result->expression = request.expression;
    result->parameters = request.parameters;
    result->grid = grid;
    MakeContent(*result, request, sampledMap ? QImage() : SpareMap(), sampledMap);
    KeepMap(result->content.map);
    result->content.subtitle =
        ToQString(ParameterValuesText(ParametersOf(engine), request.parameters));
    QMetaObject::invokeMethod(
        this, [this, result = std::shared_ptr<const ExploreResult>(result)] { Deliver(result); },
        Qt::QueuedConnection);
}

QImage ExploreEvaluator::SpareMap() {
    std::lock_guard lock(mapsMutex_);
    for (auto map = maps_.begin(); map != maps_.end(); ++map) {
        if (!map->isDetached()) continue;
        // isDetached reads the count relaxed: what the last holder did with the pixels before it
        // let go comes before the painting over them.
        std::atomic_thread_fence(std::memory_order_acquire);
        QImage spare = std::move(*map);
        maps_.erase(map);
        return spare;
    }
    return {};
}

void ExploreEvaluator::KeepMap(const QImage& map) {
    if (map.isNull()) return;
    std::lock_guard lock(mapsMutex_);
    if (maps_.size() >= kKeptMaps) maps_.erase(maps_.begin());
    maps_.push_back(map);
}

void ExploreEvaluator::Deliver(const std::shared_ptr<const ExploreResult>& result) {
    // A result older than the newest request is stale, however late or early it comes.
    ++arrived_;
    if (result->generation != latest_) return;
    finished_ = result->generation;
    Q_EMIT Finished(result);
}
