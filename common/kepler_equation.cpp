/*
 * Turns an eccentric anomaly into a mean anomaly, taking the sine from checked_sin.
 */
#include "common/kepler_equation.h"

#include "common/fault_math.h"

namespace twobody {

double mean_anomaly_of_eccentric(double E, double e) {
    return E - e * checked_sin(E);
}

}  // namespace twobody
