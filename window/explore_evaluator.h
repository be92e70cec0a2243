#pragma once
// Evaluates the exploring view's grids off the window thread: each job with an engine of its own
// (the engine is not thread-safe), a newer request stopping the older ones, and only the newest
// request's result handed back, on the window thread.
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "figure/figure_content.h"
#include "plot/parameters.h"
#include "plot/sampling.h"

// The contour lines over the view's map: none without a choice.
struct ExploreContours {
    std::optional<ContourChoice> choice;
    bool labels = false;
    // Found on a thinned grid (RoughContourStep), as for a view on the move, whose picture is
    // soon replaced; found on the whole grid again once the view rests.
    bool rough = false;
};

// The same points, sampled the same way.
bool SameGrid(const GridSettings& a, const GridSettings& b);

// Rough lines are found on every step-th line of the grid, step chosen to leave about
// kRoughLines lines the shorter way (at least that many): a moving view's lines are stroked with
// a point every 2 pixels anyway, and on a map of one point a pixel a cell of 2 or 3 pixels still
// shows their shape, for a fraction of the time. 1 for a grid of fewer than twice as many.
inline constexpr int kRoughLines = 250;
int RoughContourStep(const GridSettings& s);

// Sets the content's contour lines from its grid, or takes them away; returns whether they are
// rough (asked for, and the grid fine enough to thin).
bool ApplyContours(FigureContent& content, const GridResult& grid, const ExploreContours& contours);

struct ExploreRequest {
    std::string expression;
    GridSettings settings;
    FigureColors colors;
    // Which colours and contours these are, to tell whether they are still current.
    uint64_t colorsVersion = 0;
    ExploreContours contours;
    ParameterSet parameters;  // applied after compiling; the unset ones stay Empty
};

struct ExploreResult {
    uint64_t generation = 0;
    uint64_t colorsVersion = 0;
    std::string expression;    // the text the grid is of
    ParameterSet parameters;   // and the parameters' values it was sampled with
    ExploreContours contours;  // the content's lines, and whether they are rough
    std::shared_ptr<const GridResult> grid;
    FigureContent content;  // titled with the expression
};

class ExploreEvaluator : public QObject {
    Q_OBJECT
  public:
    using Sampler =
        std::function<GridResult(CExpression&, const GridSettings&, const SamplingControl&)>;

    // sampler runs on a worker thread; by default SampleGrid.
    explicit ExploreEvaluator(QObject* parent, Sampler sampler = {});
    // Stops every job and waits for them.
    ~ExploreEvaluator() override;

    // Starts a job and stops the older ones; returns its generation (1, 2, ...).
    uint64_t Request(ExploreRequest request);
    uint64_t Latest() const { return latest_; }
    // The newest request's job has not handed back its result yet.
    bool Busy() const { return latest_ != finished_; }
    // How many results and progress reports have come back to the window thread, shown or
    // dropped as stale: lets a test see that a stale one has arrived.
    uint64_t Arrived() const { return arrived_; }

  Q_SIGNALS:
    void Finished(std::shared_ptr<const ExploreResult> result);
    // Of a job that has run for a while (a tenth of a second).
    void Progress(int percent);

  private:
    void Run(const ExploreRequest& request, uint64_t generation,
             const std::shared_ptr<std::atomic<bool>>& stop);
    void Deliver(const std::shared_ptr<const ExploreResult>& result);
    // A map image no result holds any more, for the next job to paint over; none otherwise.
    QImage SpareMap();
    void KeepMap(const QImage& map);

    Sampler sampler_;
    QThreadPool pool_;
    uint64_t latest_ = 0, finished_ = 0, arrived_ = 0;
    std::shared_ptr<std::atomic<bool>> liveStop_;
    // The last maps handed out: once the window has let go of one, the next job paints into it
    // rather than into fresh pages. Shared by the jobs, which may overlap.
    std::mutex mapsMutex_;
    std::vector<QImage> maps_;
};
