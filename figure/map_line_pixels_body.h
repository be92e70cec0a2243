// The loops of LinePixels. Included, inside an anonymous namespace, by each file that builds them
// for one vector kind, after the headers it needs: every copy is its file's own, so no copy built
// with wider instructions can stand in for another file's. Each value's steps are IEEE operations,
// the same bits in any width.
// NOLINTBEGIN(misc-definitions-in-headers)

// Values are worked out this many at a time, their levels kept on the stack.
constexpr size_t kChunk = 256;
// The level of a value whose quotient is no 16-bit number: it would come from the one before.
constexpr int32_t kNotHeld = INT32_MIN;

// Held within [low, high] as std::clamp holds it (a hole's NaN stays NaN).
inline double HeldWithin(double e, double low, double high) {
    return e < low ? low : (high < e ? high : e);
}

// ScaledLevel and HoldsLevel of each value, as a whole number or kNotHeld. The span is the same
// difference ScaledLevel takes, so every quotient has the same bits.
void ScaledLevels(const double* values, size_t count, const LinePalette& p, int32_t* out) {
    const double zMin = p.zMin, span = p.zMax - p.zMin, levels = p.levelCount;
    const auto level = [&](double e) {
        const double scaled = NearestEven((e - zMin) / span * levels);
        const bool holds = HoldsLevel(scaled);
        return holds ? static_cast<int32_t>(holds ? scaled : 0.0) : kNotHeld;
    };
    if (p.held) {
        const double low = p.low, high = p.high;
        for (size_t j = 0; j < count; ++j) out[j] = level(HeldWithin(values[j], low, high));
    } else {
        for (size_t j = 0; j < count; ++j) out[j] = level(values[j]);
    }
}

// LevelFrom with no level before, and the pixel of that level or of a hole; a level below 1 takes
// entry 0, the undrawn pixel. The ternaries stand for std::min and std::max, whose instances
// would come from the standard header rather than from this file's own copy.
bool PixelsOfLevels(const int32_t* scaled, const uint8_t* holes, size_t count, const LinePalette& p,
                    uint32_t* __restrict out) {
    const int32_t levelCount = p.levelCount;
    const uint32_t hole = p.hole;
    const uint32_t* __restrict pixels = p.levels.data();
    uint32_t leaned = 0;  // some value that is no hole leaned on the level before
    for (size_t j = 0; j < count; ++j) {
        const int32_t s = scaled[j];
        const uint32_t isHole = holes[j] != 0;
        leaned |= static_cast<uint32_t>(s == kNotHeld) & (isHole ^ 1u);
        const int32_t lifted = s == kNotHeld || s == 0 ? 1 : s;
        const int32_t level = lifted < levelCount ? lifted : levelCount;
        const uint32_t pixel = pixels[level > 0 ? level : 0];
        out[j] = isHole != 0 ? hole : pixel;
    }
    return leaned == 0;
}

bool ChunkedLinePixels(const double* values, const uint8_t* holes, size_t count,
                       const LinePalette& palette, uint32_t* out) {
    int32_t scaled[kChunk];
    bool alone = true;
    for (size_t first = 0; first < count; first += kChunk) {
        const size_t left = count - first;
        const size_t n = left < kChunk ? left : kChunk;
        ScaledLevels(values + first, n, palette, scaled);
        alone &= PixelsOfLevels(scaled, holes + first, n, palette, out + first);
    }
    return alone;
}

// NOLINTEND(misc-definitions-in-headers)
