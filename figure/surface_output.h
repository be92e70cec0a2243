#pragma once
// The surface figure as a raster image, an SVG or a PDF document (sizes as figure_output.h), each
// with smooth edges (SurfaceOptions::sealSeams).
#include <QImage>
#include <QSize>
#include <string_view>

#include "figure/surface_figure.h"

class QIODevice;

QImage SurfaceImage(const SurfaceContent& content, QSize size, const SurfaceOptions& options = {});
bool WriteSurfaceSvg(const SurfaceContent& content, QSize size, QIODevice* device,
                     const SurfaceOptions& options = {}, std::string_view setupText = {});
bool WriteSurfacePdf(const SurfaceContent& content, QSize size, QIODevice* device,
                     const SurfaceOptions& options = {}, std::string_view setupText = {});
