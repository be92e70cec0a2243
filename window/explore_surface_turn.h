#pragma once
// How the pointer, the wheel and the keys turn and zoom the exploring view's surface: plain
// arithmetic on the view's angles, every result tidied into range.
#include "figure/surface_projection.h"

// A drag turns by this many degrees a pixel; an arrow key by kKeyTurnDegrees.
inline constexpr double kTurnDegreesPerPixel = 0.5;
inline constexpr double kKeyTurnDegrees = 10;
// A notch of the wheel forward enlarges by this factor (a notch back by its inverse), as on the
// map.
inline constexpr double kSurfaceWheelZoom = 1.25;

// The view a drag gives that began at `start`, moved by (dx, dy) device-independent pixels: the
// surface follows the pointer, its near side moving the way the pointer goes.
SurfaceView TurnedByDrag(const SurfaceView& start, double dx, double dy);

// Turned by angles in degrees: azimuth about the vertical, elevation up.
SurfaceView TurnedBy(const SurfaceView& view, double azimuth, double elevation);

// Zoomed by a number of wheel notches (forward enlarges); fractions from fine-grained wheels.
SurfaceView ZoomedByNotches(const SurfaceView& view, double notches);

// The angles and zoom a surface opens with, and Home goes back to.
SurfaceView DefaultSurfaceView();
