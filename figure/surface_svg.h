#pragma once
// The surface's SVG made smaller without changing what it draws: QSvgGenerator opens a group with
// its whole style for every face, about three quarters of the file.
#include <QByteArray>

// Each run of the generator's groups that hold one filled path and differ only in their fill and
// stroke colours becomes one group of the style they share, with the colours on the paths.
QByteArray SharedStyleSvg(const QByteArray& svg);
