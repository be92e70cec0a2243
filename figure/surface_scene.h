#pragma once
// What the surface figure's painting shares among its files: the box as a figure's area shows it.
#include <QFont>
#include <QPointF>
#include <QRectF>

#include "figure/surface_figure.h"

struct SurfaceScene {
    const SurfaceContent& content;
    QRectF plot;  // where the box is fitted
    SurfaceBox box;
    SurfaceProjection projection;
    UnitPoint eye;
    QFont font;
    double em = 10, lineWidth = 1;

    QPointF At(const UnitPoint& p) const {
        const ProjectedPoint shown = projection.Project(p);
        return {shown.x, shown.y};
    }
};

// The cube's coordinate of the side away from the eye along one axis, and of the near side.
inline double FarSide(double eye) {
    return eye > 0.5 ? 0 : 1;
}
inline double NearSide(double eye) {
    return 1 - FarSide(eye);
}

// A point of the cube by axis: coordinate a along axis `axis` (0 x, 1 y, 2 z), the others from p.
inline UnitPoint With(UnitPoint p, int axis, double a) {
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = a;
    return p;
}

inline const AxisSpan& SpanOf(const SurfaceBox& box, int axis) {
    return axis == 0 ? box.x : axis == 1 ? box.y : box.z;
}
