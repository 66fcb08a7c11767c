#include "common/nearest_double.h"


namespace twobody {

const NearestPower nearest_powers[] = {
#include "common/nearest_powers.inc"
};
static_assert(sizeof nearest_powers / sizeof nearest_powers[0] == nearest_q_max - nearest_q_min + 1);

}  // namespace twobody
