#pragma once
// Seeing the surface's box from an angle. The box is normalised to a unit cube, (0, 0, 0) at its
// low corner; it is drawn with its height kSurfaceBoxHeight of its sides, in perspective from an
// eye kSurfaceEyeDistance sides from its centre. Plain arithmetic, no Qt.
#include <optional>

#include "figure/axis_ticks.h"
#include "plot/sampling.h"

// Degrees: azimuth about the vertical axis from the x axis, elevation above the floor's plane.
struct SurfaceView {
    double azimuth = -60;
    double elevation = 30;
    double zoom = 1;
};

inline constexpr double kSurfaceBoxHeight = 0.75;
inline constexpr double kSurfaceEyeDistance = 6;
inline constexpr double kLeastSurfaceZoom = 0.1, kMostSurfaceZoom = 10;

// The spans of the box's three axes.
struct SurfaceBox {
    AxisSpan x, y, z;
};

// A rectangle of device pixels (corner and size).
struct DeviceRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// A point of the unit cube: each coordinate 0 at its axis's low end, 1 at its high end.
struct UnitPoint {
    double x = 0, y = 0, z = 0;
};

struct ProjectedPoint {
    double x = 0, y = 0;  // device pixels
    double depth = 0;     // the distance from the eye along the line of sight: larger is farther
};

// Where a value lies along a span, 0 at its low end and 1 at its high end; worked in halves
// where the span is wider than a double holds, so that the widest spans still give numbers.
double ShareAlong(const AxisSpan& span, double value);

UnitPoint Normalised(const SurfaceBox& box, double x, double y, double z);

// The view with its angles brought into range (azimuth -180..180, elevation -90..90) and its zoom
// within kLeastSurfaceZoom..kMostSurfaceZoom; anything not finite takes the default's value.
SurfaceView Tidied(const SurfaceView& view);

class SurfaceProjection {
  public:
    // Fitted to target so that the box, whatever the angles, stays inside it at zoom 1, its
    // centre at the target's centre.
    SurfaceProjection(const SurfaceView& view, const DeviceRect& target);

    ProjectedPoint Project(const UnitPoint& p) const;
    // The eye's place, in the unit cube's coordinates (always outside the cube).
    UnitPoint Eye() const;
    // The unit vector from the box's centre toward the eye, in the drawn box's proportions.
    UnitPoint TowardEye() const;

  private:
    UnitPoint right_, up_, toward_;
    double centreX_ = 0, centreY_ = 0, scale_ = 1;
};

// The mesh point under a pixel: the corner, nearest the pixel, of the nearest face whose drawn
// quadrilateral covers it. i and j count the mesh's x and y lines from 0; x, y and f are that
// point's own coordinates and sampled value. The face is named by its first corner (lowest i and
// j).
struct SurfacePick {
    int i = 0, j = 0;
    double x = 0, y = 0, f = 0;
    int faceI = 0, faceJ = 0;
};

// None where no face (a face with a hole at a corner is not drawn) covers the pixel.
std::optional<SurfacePick> PickSurface(const SurfaceProjection& projection, const SurfaceBox& box,
                                       const GridResult& mesh, double pixelX, double pixelY);
