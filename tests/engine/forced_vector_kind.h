#pragma once
// Each vector kind the processor has, and a guard that makes the array functions use one of them
// for a test's time.
#include <vector>

#include "engine/vector_math.h"

inline std::vector<VectorKind> AvailableVectorKinds() {
    std::vector<VectorKind> kinds;
    for (VectorKind k :
         {VectorKind::Scalar, VectorKind::Sse2, VectorKind::Avx2, VectorKind::Avx512})
        if (VectorKindAvailable(k)) kinds.push_back(k);
    return kinds;
}

class ForcedVectorKind {
  public:
    explicit ForcedVectorKind(VectorKind kind) : before_(ActiveVectorKind()) {
        ForceVectorKind(kind);
    }
    ~ForcedVectorKind() { ForceVectorKind(before_); }
    ForcedVectorKind(const ForcedVectorKind&) = delete;
    ForcedVectorKind& operator=(const ForcedVectorKind&) = delete;

  private:
    VectorKind before_;
};
