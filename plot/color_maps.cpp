/*
 * Turns a place on the scale, 0 to 1, into a packed colour, and fills the level tables from such
 * colours. MapColor holds the place to 0..1, calls the map's function, then rounds its fractions
 * to whole components and packs them. Three maps evaluate a corrected polynomial, one mixes
 * between fixed stops and one returns the place itself as gray. FillLevelTablesFromMap goes
 * through MapColor for each level, so a level has the very colour MapColor gives at its place.
 */
#include "plot/color_maps.h"

#include <algorithm>
#include <cstddef>

#include "plot/number_reading.h"

namespace {

// Viridis, magma and inferno are the degree-6 least-squares polynomial fits that Matt Zucker
// published (CC0) to matplotlib's 256-entry tables (CC0), corrected linearly along t so that their
// ends are the tables' first and last entries exactly. Against the maps' published colours at the
// quartiles the curves stay within 7 of 255 in every component; lightness rises throughout.
struct Polynomial {
    std::array<MapRgb, 7> c;  // c[k] multiplies t^k
    MapRgb first, last;       // the table's ends
};

constexpr Polynomial kViridis = {
    {{{0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
      {0.1050930431085774, 1.404613529898575, 1.384590162594685},
      {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
      {-4.634230498983486, -5.799100973351585, -19.33244095627987},
      {6.228269936347081, 14.17993336680509, 56.69055260068105},
      {4.776384997670288, -13.74514537774601, -65.35303263337234},
      {-5.435455855934631, 4.645852612178535, 26.3124352495832}}},
    {0.267004, 0.004874, 0.329415},
    {0.993248, 0.906157, 0.143936},
};

constexpr Polynomial kMagma = {
    {{{-0.002136485053939582, -0.000749655052795221, -0.005386127855323933},
      {0.2516605407371642, 0.6775232436837668, 2.494026599312351},
      {8.353717279216625, -3.577719514958484, 0.3144679030132573},
      {-27.66873308576866, 14.26473078096533, -13.64921318813922},
      {52.17613981234068, -27.94360607168351, 12.94416944238394},
      {-50.76852536473588, 29.04658282127291, 4.23415299384598},
      {18.65570506591883, -11.48977351997711, -5.601961508734096}}},
    {0.001462, 0.000466, 0.013866},
    {0.987053, 0.991438, 0.749504},
};

constexpr Polynomial kInferno = {
    {{{0.0002189403691192265, 0.001651004631001012, -0.01948089843709184},
      {0.1065134194856116, 0.5639564367884091, 3.932712388889277},
      {11.60249308247187, -3.972853965665698, -15.9423941062914},
      {-41.70399613139459, 17.43639888205313, 44.35414519872813},
      {77.162935699427, -33.40235894210092, -81.80730925738993},
      {-71.31942824499214, 32.62606426397723, 73.20951985803202},
      {25.13112622477341, -12.24266895238567, -23.07032500287172}}},
    {0.001462, 0.000466, 0.013866},
    {0.988362, 0.998364, 0.644924},
};

// Works from the highest power down, so no powers of t are computed. The member pointer picks red,
// green or blue, so one loop serves all three. The test k-- > 0 compares before it decrements,
// which lets an unsigned k reach 0 and stop.
double Horner(const Polynomial& p, double MapRgb::*component, double t) {
    double value = 0;
    for (size_t k = p.c.size(); k-- > 0;) value = value * t + p.c[k].*component;
    return value;
}

// Adds the error at each end, weighted so that it fades to nothing at the other end. Viridis red
// is 0.27773 at t = 0 by the polynomial but 0.267004 in the table, so -0.01072 is added there,
// half of that at t = 0.5 and none at t = 1, where the upper end's own error of about 0.0063 is
// made up instead.
double Corrected(const Polynomial& p, double MapRgb::*component, double t) {
    const double atFirst = Horner(p, component, 0), atLast = Horner(p, component, 1);
    return Horner(p, component, t) + (p.first.*component - atFirst) * (1 - t) +
           (p.last.*component - atLast) * t;
}

MapRgb Evaluate(const Polynomial& p, double t) {
    return {Corrected(p, &MapRgb::red, t), Corrected(p, &MapRgb::green, t),
            Corrected(p, &MapRgb::blue, t)};
}

// ColorBrewer's RdBu (Cynthia Brewer, Apache 2.0) from blue to red, its 11 colours an equal step
// apart and mixed linearly between, as matplotlib's RdBu_r.
constexpr std::array<MapRgb, 11> kBlueWhiteRed = {{
    {0x05 / 255.0, 0x30 / 255.0, 0x61 / 255.0},
    {0x21 / 255.0, 0x66 / 255.0, 0xAC / 255.0},
    {0x43 / 255.0, 0x93 / 255.0, 0xC3 / 255.0},
    {0x92 / 255.0, 0xC5 / 255.0, 0xDE / 255.0},
    {0xD1 / 255.0, 0xE5 / 255.0, 0xF0 / 255.0},
    {0xF7 / 255.0, 0xF7 / 255.0, 0xF7 / 255.0},
    {0xFD / 255.0, 0xDB / 255.0, 0xC7 / 255.0},
    {0xF4 / 255.0, 0xA5 / 255.0, 0x82 / 255.0},
    {0xD6 / 255.0, 0x60 / 255.0, 0x4D / 255.0},
    {0xB2 / 255.0, 0x18 / 255.0, 0x2B / 255.0},
    {0x67 / 255.0, 0x00 / 255.0, 0x1F / 255.0},
}};

// Needs t within 0..1, which MapColor ensures. With 11 stops t = 0.25 gives place 2.5, so the
// colour lies midway between stops 2 and 3.
MapRgb Stepped(const std::array<MapRgb, 11>& stops, double t) {
    const double place = t * (stops.size() - 1);
    // At t = 1 the place is 10. Capping the lower stop at 9 makes the share 1, which gives the
    // last stop and keeps below + 1 inside the array.
    const size_t below = std::min(static_cast<size_t>(place), stops.size() - 2);
    const double share = place - static_cast<double>(below);
    const MapRgb& a = stops[below];
    const MapRgb& b = stops[below + 1];
    return {a.red + (b.red - a.red) * share, a.green + (b.green - a.green) * share,
            a.blue + (b.blue - a.blue) * share};
}

MapRgb Viridis(double t) {
    return Evaluate(kViridis, t);
}
MapRgb Magma(double t) {
    return Evaluate(kMagma, t);
}
MapRgb Inferno(double t) {
    return Evaluate(kInferno, t);
}
MapRgb BlueWhiteRed(double t) {
    return Stepped(kBlueWhiteRed, t);
}
MapRgb Gray(double t) {
    return {t, t, t};
}

// The clamp takes off what a curve overshoots beyond 0..1 before scaling. A share of 0.5 gives
// 127.5, which rounds to the even 128.
int Component(double share) {
    return static_cast<int>(RoundHalfEven(std::clamp(share, 0.0, 1.0) * 255));
}

}  // namespace

// The order here is the order of the maps in the scheme list, since SchemeNames and ColorMapAt
// both index by it. The array is static, so pointers to its entries stay valid.
const std::array<ColorMap, kColorMapCount>& ColorMaps() {
    static constexpr std::array<ColorMap, kColorMapCount> kMaps = {{
        {"Viridis", Viridis},
        {"Magma", Magma},
        {"Inferno", Inferno},
        {"Blue-White-Red", BlueWhiteRed},
        {"Gray", Gray},
    }};
    return kMaps;
}

int32_t MapColor(const ColorMap& map, double t) {
    const MapRgb c = map.at(std::clamp(t, 0.0, 1.0));
    return MakeColor(Component(c.red), Component(c.green), Component(c.blue));
}

void FillLevelTablesFromMap(LevelTables& tables, int16_t n, const ColorMap& map, bool reversed) {
    if (n < 1 || n > kMaxLevels) return;
    for (int k = 1; k <= n; ++k) {
        // A single level would divide 0 by 0, so it takes the bottom of the map, or the top when
        // reversed. With n = 5, level 2 lies at 0.25, or at 0.75 reversed.
        const double t = n == 1 ? 0 : static_cast<double>(k - 1) / (n - 1);
        const Rgb c = SplitColor(MapColor(map, reversed ? 1 - t : t));
        tables.levelRed[k] = static_cast<int16_t>(c.red);
        tables.levelGreen[k] = static_cast<int16_t>(c.green);
        tables.levelBlue[k] = static_cast<int16_t>(c.blue);
    }
}
