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
};

// The same points, sampled the same way.
bool SameGrid(const GridSettings& a, const GridSettings& b);

// Sets the content's contour lines from its grid, or takes them away.
void ApplyContours(FigureContent& content, const GridResult& grid, const ExploreContours& contours);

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
    std::string expression;   // the text the grid is of
    ParameterSet parameters;  // and the parameters' values it was sampled with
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
