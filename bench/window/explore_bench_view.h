#pragma once
// The exploring view as its benchmarks drive it: a map of kSide x kSide pixels, and the wait for
// the newest picture to be painted.
#include <QApplication>
#include <cmath>

#include "window/explore_canvas.h"
#include "window/explore_view.h"

inline constexpr int kSide = 1000;

// Grows the view until its map is kSide x kSide pixels.
inline void FitMap(ExploreView& view) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QRectF map = view.Canvas->MapRect();
        view.resize(view.width() + kSide - static_cast<int>(std::lround(map.width())),
                    view.height() + kSide - static_cast<int>(std::lround(map.height())));
        QApplication::processEvents();
    }
}

// Sleeps between events as the application's loop does: processEvents with a time limit never
// waits, and a waiting thread that spins takes a core from the sampling.
inline void WaitForNewest(ExploreView& view) {
    while (view.Evaluator().Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view.Canvas->repaint();
}
