#include "engine/block_evaluator_spans.h"

#include <algorithm>
#include <cstring>

#include "engine/fast_steps.h"

void SpanCache::Start(const FastProgram& program, std::vector<FastSpan> spans, int maxPoints) {
    program_ = &program;
    if (spans.size() > kMaxSpans) spans.resize(kMaxSpans);
    spans_ = std::move(spans);
    maxPoints_ = maxPoints;
    const size_t points = static_cast<size_t>(maxPoints);
    const size_t slots = kEntries * spans_.size();
    ys_.assign(kEntries * points, 0.0);
    counts_.assign(kEntries, -1);
    ysNotFinite_.assign(kEntries, 0);
    values_.assign(slots * points, 0.0);
    domainError_.assign(slots * points, 0);
    declined_.assign(slots * points, 0);
    filled_.assign(slots, 0);
    anyDomainError_.assign(slots, 0);
    anyDeclined_.assign(slots, 0);
    allFinite_.assign(slots, 0);
    fails_.assign(points, 0);
}

void SpanCache::Begin(const double* ys, int count) {
    const size_t bytes = static_cast<size_t>(count) * sizeof(double);
    // Blocks come in the order of a line's, so the entry after the last is tried first.
    for (int t = 1; t <= kEntries; ++t) {
        const int e = (current_ + t) % kEntries;
        const double* kept = ys_.data() + static_cast<size_t>(e) * maxPoints_;
        if (counts_[static_cast<size_t>(e)] == count && std::memcmp(kept, ys, bytes) == 0) {
            current_ = e;
            return;
        }
    }
    current_ = victim_;
    victim_ = (victim_ + 1) % kEntries;
    double* kept = ys_.data() + static_cast<size_t>(current_) * maxPoints_;
    ysNotFinite_[static_cast<size_t>(current_)] =
        ActiveBlockLoops().copyNotFiniteBits(ys, count, kept);
    counts_[static_cast<size_t>(current_)] = count;
    std::fill_n(filled_.begin() + static_cast<ptrdiff_t>(current_ * spans_.size()), spans_.size(),
                0);
}

SpanCache::Slot SpanCache::SlotOf(int span) {
    const size_t slot = static_cast<size_t>(current_) * spans_.size() + static_cast<size_t>(span);
    const size_t at = slot * static_cast<size_t>(maxPoints_);
    return {values_.data() + at, domainError_.data() + at, declined_.data() + at};
}

// Runs the span's steps on the levels above frame.depth, as RunFrame would, but with marks of
// its own: a guard inside then marks where the span's values alone are finite, which holds
// whatever the values below. Place adds the test of those.
void SpanCache::Fill(int span, FastFrame& frame, const Slot& slot) {
    const size_t count = static_cast<size_t>(frame.count);
    FastFrame part = frame;
    part.levels = frame.levels + static_cast<ptrdiff_t>(frame.depth) * frame.stride;
    part.domainError = slot.domainError;
    part.declined = slot.declined;
    part.oneForAll = false;
    part.anyMarked = false;
    std::memset(slot.domainError, 0, count);
    std::memset(slot.declined, 0, count);
    program_->RunSpan(part, spans_[static_cast<size_t>(span)]);
    std::memcpy(slot.values, part.Level(1), count * sizeof(double));
    unsigned domainErrors = 0, declined = 0, notFinite = 0;
    for (size_t j = 0; j < count; ++j) {
        domainErrors |= slot.domainError[j];
        declined |= slot.declined[j];
        notFinite |= !(slot.values[j] - slot.values[j] == 0);
    }
    const size_t index = static_cast<size_t>(current_) * spans_.size() + static_cast<size_t>(span);
    filled_[index] = 1;
    anyDomainError_[index] = domainErrors != 0;
    anyDeclined_[index] = declined != 0;
    allFinite_[index] = notFinite == 0;
}

const double* SpanCache::Place(int span, FastFrame& frame) {
    const Slot slot = SlotOf(span);
    const size_t index = static_cast<size_t>(current_) * spans_.size() + static_cast<size_t>(span);
    const int count = frame.count;
    // Values kept and all finite are read where they are; the level is written only otherwise.
    const double* kept = nullptr;
    if (filled_[index] == 0) {
        Fill(span, frame, slot);
    } else if (allFinite_[index] != 0) {
        kept = slot.values;
    } else {
        std::memcpy(frame.Level(frame.depth + 1), slot.values,
                    static_cast<size_t>(count) * sizeof(double));
    }
    if (anyDomainError_[index] != 0 || anyDeclined_[index] != 0) frame.anyMarked = true;
    if (anyDomainError_[index] != 0) {
        // The general evaluator reaches the span's guard only where every value below is finite.
        uint8_t* fails = fails_.data();
        std::memcpy(fails, slot.domainError, static_cast<size_t>(count));
        for (int d = 1; d <= frame.depth; ++d) {
            const double* level = frame.Level(d);
            for (int j = 0; j < count; ++j) fails[j] &= level[j] - level[j] == 0;
        }
        for (int j = 0; j < count; ++j) frame.domainError[j] |= fails[j];
    }
    if (anyDeclined_[index] != 0) {
        for (int j = 0; j < count; ++j) frame.declined[j] |= slot.declined[j];
    }
    return kept;
}
