#pragma once
// The surface's SVG made smaller without changing what it draws: QSvgGenerator opens a group with
// its whole style for every face and every cell's contour pieces, most of the file.
#include <QByteArray>

// Each run of the generator's groups that set the same attributes and transform becomes one group
// of the style most of them share, each keeping only what differs from it (on its one element
// where it has one).
QByteArray SharedStyleSvg(const QByteArray& svg);
