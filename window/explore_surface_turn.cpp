#include "window/explore_surface_turn.h"

#include <cmath>

SurfaceView TurnedByDrag(const SurfaceView& start, double dx, double dy) {
    // A larger azimuth carries the near side to the left, a larger elevation carries it down.
    return TurnedBy(start, -dx * kTurnDegreesPerPixel, dy * kTurnDegreesPerPixel);
}

SurfaceView TurnedBy(const SurfaceView& view, double azimuth, double elevation) {
    SurfaceView turned = Tidied(view);
    turned.azimuth += azimuth;
    turned.elevation += elevation;
    return Tidied(turned);
}

SurfaceView ZoomedByNotches(const SurfaceView& view, double notches) {
    SurfaceView zoomed = Tidied(view);
    zoomed.zoom *= std::pow(kSurfaceWheelZoom, notches);
    return Tidied(zoomed);
}

SurfaceView DefaultSurfaceView() {
    return SurfaceView{};
}
