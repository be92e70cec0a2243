#pragma once
// The values of the parts of a program that read y but not x, kept for the last few blocks of
// ys. A grid sampled line by line gives every line the same blocks of ys, so a library call on y
// alone (COS(Y) in COS(SIN(X) + COS(Y))) runs once per block of ys instead of once per line.
#include <cstdint>
#include <vector>

#include "engine/fast_program.h"

class SpanCache final : public SpanValues {
  public:
    static constexpr int kEntries = 8;  // blocks of ys kept: lines of up to 2048 points
    static constexpr size_t kMaxSpans = 4;

    // Keeps the first kMaxSpans of spans, for blocks of at most maxPoints points.
    void Start(const FastProgram& program, std::vector<FastSpan> spans, int maxPoints);
    const std::vector<FastSpan>& Spans() const { return spans_; }

    // The block about to run: the values kept for the same ys, or room for them.
    void Begin(const double* ys, int count);
    // Of the block begun: kNotFiniteBit when some y is no finite double, known with its ys.
    uint64_t YsNotFiniteBits() const { return ysNotFinite_[static_cast<size_t>(current_)]; }
    const double* Place(int span, FastFrame& frame) override;

  private:
    // The kept value and marks of one span in one entry.
    struct Slot {
        double* values;
        uint8_t* domainError;
        uint8_t* declined;
    };
    Slot SlotOf(int span);
    void Fill(int span, FastFrame& frame, const Slot& slot);

    const FastProgram* program_ = nullptr;
    std::vector<FastSpan> spans_;
    int maxPoints_ = 0;
    std::vector<double> ys_;  // the ys of each entry
    std::vector<int> counts_;
    std::vector<uint64_t> ysNotFinite_;
    std::vector<double> values_;
    std::vector<uint8_t> domainError_, declined_;
    // Per entry and span: worked out yet, and whether any of its points is marked.
    std::vector<uint8_t> filled_, anyDomainError_, anyDeclined_, allFinite_;
    std::vector<uint8_t> fails_;  // a span's domain errors where the values below are finite
    int current_ = 0, victim_ = 0;
};
