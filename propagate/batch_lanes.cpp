/*
 * Builds one scheduler source twice, for twelve and for twenty-four lanes, and chooses between the
 * copies at run time. propagate_in_lanes does not check the processor itself, so lanes_available
 * must have been true for the width passed. A build without the lanes reports none and goes
 * problem by problem.
 */
#include "propagate/batch_lanes.h"

#include "common/arithmetic_faults.h"
#include "propagate/lane_pack.h"
#include "propagate/propagation_stages.h"

namespace twobody {

#if defined(TWOBODY_HAS_AVX2_LANES)

// The scheduler over twelve lanes of AVX2 and over twenty-four of AVX-512.
namespace avx2_lanes {
using Real = Lanes12;
// Undefined again after the include, so that the AVX-512 block can set its own for the second
// copy.
#define TWOBODY_LANE_CODE TWOBODY_AVX2
#define TWOBODY_LANE_KERNEL TWOBODY_LANES
#define TWOBODY_LANE_INLINE TWOBODY_AVX2_INLINE
#include "propagate/lane_scheduler.inc"
#undef TWOBODY_LANE_CODE
#undef TWOBODY_LANE_KERNEL
#undef TWOBODY_LANE_INLINE
}  // namespace avx2_lanes

namespace avx512_lanes {
using Real = Lanes24;
#define TWOBODY_LANE_CODE TWOBODY_AVX512
#define TWOBODY_LANE_KERNEL TWOBODY_AVX512_LANES
#define TWOBODY_LANE_INLINE TWOBODY_AVX512_INLINE
#include "propagate/lane_scheduler.inc"
#undef TWOBODY_LANE_CODE
#undef TWOBODY_LANE_KERNEL
#undef TWOBODY_LANE_INLINE
}  // namespace avx512_lanes

bool lanes_available(LaneWidth width) {
    __builtin_cpu_init();
    switch (width) {
    case LaneWidth::avx2: return __builtin_cpu_supports("avx2");
    // Both are asked for, since a processor can have avx512f without avx512dq.
    case LaneWidth::avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    }
    return false;
}

std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                               LaneWidth width, LaneCounts* counts) {
    return width == LaneWidth::avx512
               ? avx512_lanes::propagate_in_lanes_of_width(inputs, out, all_raised, counts)
               : avx2_lanes::propagate_in_lanes_of_width(inputs, out, all_raised, counts);
}

#else

bool lanes_available(LaneWidth) {
    return false;
}

std::size_t propagate_in_lanes(std::span<PropagationInput> inputs, const BatchOutputs& out, int& all_raised,
                               LaneWidth, LaneCounts*) {
    // The width plays no part here, and counts stays as the caller left it.
    return propagate_one_by_one(inputs, out, all_raised);
}

#endif

bool lanes_available() {
    static const bool available = lanes_available(LaneWidth::avx2);
    return available;
}

LaneWidth batch_lane_width() {
    // Gives avx2 even where the processor has neither width, so the answer means something only
    // once lanes_available() is true.
    static const LaneWidth width = lanes_available(LaneWidth::avx512) ? LaneWidth::avx512 : LaneWidth::avx2;
    return width;
}

const char* lane_width_name(LaneWidth width) {
    return width == LaneWidth::avx512 ? "AVX-512" : "AVX2";
}

}  // namespace twobody
