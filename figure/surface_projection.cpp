/*
 * Carries points of the unit cube to device pixels in perspective, and finds which mesh point lies
 * under a pixel. A view is tidied first, then the constructor derives three axes and a scale from
 * it, which Project and Eye use. Picking projects the whole mesh the same way, looks for the
 * nearest face that holds the pixel, and answers with the corner of that face closest to it on
 * screen.
 */
#include "figure/surface_projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegree = std::numbers::pi / 180;

double Dot(const UnitPoint& a, const UnitPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// From the unit cube to the drawn box: centred on the origin, its height kSurfaceBoxHeight.
UnitPoint Drawn(const UnitPoint& p) {
    // The cube's centre goes to the origin, so a view turns about the middle of the box.
    return {p.x - 0.5, p.y - 0.5, (p.z - 0.5) * kSurfaceBoxHeight};
}

double Finite(double value, double otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

// Twice the signed area of the triangle a b c.
double Cross(const ProjectedPoint& a, const ProjectedPoint& b, double x, double y) {
    // The third corner is (x, y). The sign tells on which side of the line a b it lies, zero
    // meaning on the line.
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The depth at (x, y) inside triangle a b c, or none outside it (its edges count as inside).
std::optional<double> DepthInside(const ProjectedPoint& a, const ProjectedPoint& b,
                                  const ProjectedPoint& c, double x, double y) {
    const double area = Cross(a, b, c.x, c.y);
    if (area == 0) return std::nullopt;
    // Each weight is the share of the triangle opposite its corner. Dividing by the signed area
    // makes them positive inside whichever way the corners run, so faces seen from below work as
    // well. Weights 0.5, 0.25, 0.25 on depths 2, 4, 4 give 3.
    const double wa = Cross(b, c, x, y) / area, wb = Cross(c, a, x, y) / area;
    const double wc = 1 - wa - wb;
    if (wa < 0 || wb < 0 || wc < 0) return std::nullopt;
    return wa * a.depth + wb * b.depth + wc * c.depth;
}

double Distance(const ProjectedPoint& p, double x, double y) {
    return std::hypot(p.x - x, p.y - y);
}

// A projected corner with its mesh indices, so that the one picked can be traced back to its grid
// value.
struct MeshCorner {
    int i = 0, j = 0;
    ProjectedPoint at;
};

// The pixel within the smallest upright box round the four corners.
bool BoxHolds(const std::array<MeshCorner, 4>& q, double x, double y) {
    // Given a list, std::minmax returns values rather than references, so these outlive the list.
    const auto [left, right] = std::minmax({q[0].at.x, q[1].at.x, q[2].at.x, q[3].at.x});
    const auto [top, bottom] = std::minmax({q[0].at.y, q[1].at.y, q[2].at.y, q[3].at.y});
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// 0 at the span's low end, 1 at its high end, and beyond these for values outside it; the ends
// must differ. The halved form serves spans whose width overflows: from -1.5e308 to 1.5e308 the
// width is infinite, yet 0 still comes out as 0.5.
double ShareAlong(const AxisSpan& span, double value) {
    const double width = span.high - span.low, offset = value - span.low;
    if (std::isfinite(width) && std::isfinite(offset)) return offset / width;
    return (value / 2 - span.low / 2) / (span.high / 2 - span.low / 2);
}

UnitPoint Normalised(const SurfaceBox& box, double x, double y, double z) {
    return {ShareAlong(box.x, x), ShareAlong(box.y, y), ShareAlong(box.z, z)};
}

SurfaceView Tidied(const SurfaceView& view) {
    const SurfaceView standard;
    SurfaceView tidy;
    const double azimuth = Finite(view.azimuth, standard.azimuth);
    // The nearest whole turns are taken off, leaving -180 to 180: 270 becomes -90. The two ends
    // are the same direction, so -180 is turned into 180 to give it one value.
    tidy.azimuth = std::remainder(azimuth, 360.0);
    if (tidy.azimuth == -180) tidy.azimuth = 180;
    // Non-finite numbers are replaced before clamping, since std::clamp would let a NaN through.
    tidy.elevation = std::clamp(Finite(view.elevation, standard.elevation), -90.0, 90.0);
    tidy.zoom = std::clamp(Finite(view.zoom, standard.zoom), kLeastSurfaceZoom, kMostSurfaceZoom);
    return tidy;
}

SurfaceProjection::SurfaceProjection(const SurfaceView& view, const DeviceRect& target) {
    const SurfaceView v = Tidied(view);
    const double phi = v.azimuth * kDegree, theta = v.elevation * kDegree;
    // Three unit vectors at right angles: toward the eye, to the right and up on the screen. At
    // azimuth and elevation 0 they are the x, y and z axes. The right one depends on the azimuth
    // alone, so it stays defined when looking straight down.
    toward_ = {std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta)};
    right_ = {-std::sin(phi), std::cos(phi), 0};
    up_ = {-std::sin(theta) * std::cos(phi), -std::sin(theta) * std::sin(phi), std::cos(theta)};
    centreX_ = target.left + target.width / 2;
    centreY_ = target.top + target.height / 2;
    // Whatever the angles, the box stays inside the target: across, its corners are at most half
    // the floor's diagonal from its centre line; up and down, at most the radius of its sphere. A
    // near corner is enlarged by the perspective at most as much as the sphere's nearest point.
    const double across = std::sqrt(0.5),
                 radius = std::sqrt(0.5 + kSurfaceBoxHeight * kSurfaceBoxHeight / 4);
    const double nearest = kSurfaceEyeDistance / (kSurfaceEyeDistance - radius);
    // The tighter of the two directions decides. This fit is for zoom 1; a larger zoom can carry
    // the box past the target.
    const double fit =
        std::min(target.width / (2 * across), target.height / (2 * radius)) / nearest;
    // A target of negative size gets scale 0, which puts the points at its centre instead of
    // mirroring them.
    scale_ = v.zoom * std::max(0.0, fit);
}

ProjectedPoint SurfaceProjection::Project(const UnitPoint& p) const {
    const UnitPoint drawn = Drawn(p);
    // Measured along the line of sight, not straight to the point. The box's centre is at
    // kSurfaceEyeDistance and keeps its size; nearer points have less depth and are enlarged.
    const double depth = kSurfaceEyeDistance - Dot(drawn, toward_);
    const double enlarge = kSurfaceEyeDistance / depth;
    return {centreX_ + scale_ * enlarge * Dot(drawn, right_),
            centreY_ - scale_ * enlarge * Dot(drawn, up_), depth};
}

UnitPoint SurfaceProjection::Eye() const {
    const double d = kSurfaceEyeDistance;
    // Drawn undone, height included, so the eye can be compared with unit cube coordinates, as the
    // far to near ordering of the faces does.
    return {d * toward_.x + 0.5, d * toward_.y + 0.5, d * toward_.z / kSurfaceBoxHeight + 0.5};
}

UnitPoint SurfaceProjection::TowardEye() const {
    // A direction in the drawn box's proportions; unlike Eye, its z is not scaled back to the
    // cube.
    return toward_;
}

std::optional<SurfacePick> PickSurface(const SurfaceProjection& projection, const SurfaceBox& box,
                                       const GridResult& mesh, double pixelX, double pixelY) {
    const GridSettings& s = mesh.settings;
    const size_t points = s.xLines > 0 && s.yLines > 0
                              ? static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines)
                              : 0;
    // The loops below index both arrays without further checks, so their sizes must match the grid
    // first.
    if (points == 0 || mesh.gridValues.size() != points || mesh.isHole.size() != points)
        return std::nullopt;
    const auto index = [&](int i, int j) { return static_cast<size_t>(i) * s.yLines + j; };
    // Each point projected once; a face is looked into only where its corners' box holds the
    // pixel.
    std::vector<ProjectedPoint> shown(points);
    for (int i = 0; i < s.xLines; ++i) {
        const double x = GridCoordinate(i + 1, s.xSpacing, s.xMin);
        for (int j = 0; j < s.yLines; ++j) {
            const double y = GridCoordinate(j + 1, s.ySpacing, s.yMin);
            // Holes are projected too, which keeps the indices plain; faces touching one are
            // passed over below.
            shown[index(i, j)] =
                projection.Project(Normalised(box, x, y, mesh.gridValues[index(i, j)]));
        }
    }
    const auto corner = [&](int i, int j) { return MeshCorner{i, j, shown[index(i, j)]}; };
    std::optional<double> nearest;
    std::array<MeshCorner, 4> picked{};
    for (int i = 0; i + 1 < s.xLines; ++i) {
        for (int j = 0; j + 1 < s.yLines; ++j) {
            // Corners in order round the cell, so that 0 1 2 and 0 2 3 are its two halves along
            // one diagonal.
            const std::array<MeshCorner, 4> q{corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                              corner(i, j + 1)};
            if (!BoxHolds(q, pixelX, pixelY)) continue;
            // One hole among the corners leaves the whole face open, as in the painting, so a pick
            // goes through to what lies behind.
            if (mesh.isHole[index(i, j)] || mesh.isHole[index(i + 1, j)] ||
                mesh.isHole[index(i + 1, j + 1)] || mesh.isHole[index(i, j + 1)])
                continue;
            std::optional<double> depth = DepthInside(q[0].at, q[1].at, q[2].at, pixelX, pixelY);
            // The second half is tried only when the first does not hold the pixel.
            if (!depth) depth = DepthInside(q[0].at, q[2].at, q[3].at, pixelX, pixelY);
            // The least depth wins, as the nearer face hides the others; at equal depth the face
            // found first stays.
            if (depth && (!nearest || *depth < *nearest)) {
                nearest = depth;
                picked = q;
            }
        }
    }
    if (!nearest) return std::nullopt;
    // Closeness is judged on screen, in pixels, and only among the corners of the face found.
    const MeshCorner& best = *std::min_element(
        picked.begin(), picked.end(), [&](const MeshCorner& a, const MeshCorner& b) {
            return Distance(a.at, pixelX, pixelY) < Distance(b.at, pixelX, pixelY);
        });
    // The coordinates and value are the mesh point's own, not interpolated at the pixel. The last
    // two indices name the face by its first corner: a pixel near corner (4, 7) of the face from
    // (3, 6) gives 4, 7 first and 3, 6 last.
    return SurfacePick{best.i,
                       best.j,
                       GridCoordinate(best.i + 1, s.xSpacing, s.xMin),
                       GridCoordinate(best.j + 1, s.ySpacing, s.yMin),
                       mesh.gridValues[index(best.i, best.j)],
                       picked[0].i,
                       picked[0].j};
}
