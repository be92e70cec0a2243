#include "plot/grid_csv.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace {

// Room for one line: three numbers of at most 24 characters, two commas and a line feed.
constexpr size_t kLineRoom = 3 * 24 + 3;

// Collects the text in a fixed buffer and hands it on whenever it fills.
class PieceWriter {
  public:
    explicit PieceWriter(const CsvSink& sink) : sink_(sink) {}

    bool Reserve() {
        if (buffer_.size() - used_ >= kLineRoom) return true;
        return Flush();
    }
    void Put(char c) { buffer_[used_++] = c; }
    void Put(std::string_view text) {
        for (char c : text) Put(c);
    }
    void Put(double v) {
        const auto result =
            std::to_chars(buffer_.data() + used_, buffer_.data() + buffer_.size(), v);
        used_ = static_cast<size_t>(result.ptr - buffer_.data());
    }
    bool Flush() {
        const bool accepted = used_ == 0 || sink_(std::string_view(buffer_.data(), used_));
        used_ = 0;
        return accepted;
    }

  private:
    const CsvSink& sink_;
    std::array<char, 64 * 1024> buffer_;
    size_t used_ = 0;
};

bool HoldsEveryPoint(const GridResult& g) {
    const GridSettings& s = g.settings;
    if (s.xLines <= 0 || s.yLines <= 0) return false;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    return g.gridValues.size() == points && g.isHole.size() == points;
}

}  // namespace

bool WriteGridCsv(const GridResult& grid, const CsvSink& sink) {
    PieceWriter out(sink);
    // Under Log Scale the grid holds log10(z); the header says so.
    out.Put(grid.settings.logScale ? "x,y,log10(z)\n" : "x,y,z\n");
    if (HoldsEveryPoint(grid)) {
        const GridSettings& s = grid.settings;
        size_t index = 0;
        for (int i = 1; i <= s.xLines; ++i) {
            const double x = GridCoordinate(i, s.xSpacing, s.xMin);
            for (int j = 1; j <= s.yLines; ++j, ++index) {
                const double y = GridCoordinate(j, s.ySpacing, s.yMin);
                if (!out.Reserve()) return false;
                out.Put(x);
                out.Put(',');
                out.Put(y);
                out.Put(',');
                if (!grid.isHole[index]) out.Put(grid.gridValues[index]);
                out.Put('\n');
            }
        }
    }
    return out.Flush();
}
