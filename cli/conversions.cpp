#include "cli/conversions.h"

#include <cmath>
#include <cstdint>

#include "anomaly/convert_anomaly.h"
#include "cli/numbers.h"
#include "common/arithmetic_faults.h"
#include "common/message_sink.h"
#include "elem2rv/elements_to_state.h"
#include "elem2rv/solve_kepler.h"

namespace twobody {

namespace {

constexpr std::int16_t eccentric_to_true = 1;
constexpr std::int16_t true_to_eccentric = 0;

bool finite_results(const OrbitalElements& el, const DerivedQuantities& dq) {
    return is_finite(el) && std::isfinite(dq.true_anom) && std::isfinite(dq.eccen_anom) &&
           std::isfinite(dq.semi_latus_rectum) && std::isfinite(dq.period);
}

std::string shortest(double value) {
    char text[shortest_text_capacity];
    return std::string(text, write_shortest(text, value));
}

// Kepler's equation, M = E - e sin E, in degrees.
double mean_of_eccentric(double E_deg, double e) {
    return mean_anomaly_of_eccentric(E_deg * degrees_to_radians, e) * radians_to_degrees;
}

// The eccentric anomaly of x, of the kind from.
double to_eccentric(double x, double e, Anomaly from) {
    switch (from) {
    case Anomaly::mean: return eccentric_anomaly_degrees(x, e);
    case Anomaly::eccentric: return x;
    case Anomaly::true_anomaly: return convert_anomaly(x, e, true_to_eccentric);
    }
    return x;
}

// The anomaly of the kind to of the eccentric anomaly E.
double from_eccentric(double E, double e, Anomaly to) {
    switch (to) {
    case Anomaly::mean: return mean_of_eccentric(E, e);
    case Anomaly::eccentric: return E;
    case Anomaly::true_anomaly: return convert_anomaly(E, e, eccentric_to_true);
    }
    return E;
}

}  // namespace

bool compute_elements(const StateVector& state, double mu, OrbitalElements& elements,
                      DerivedQuantities& derived, Messages& messages, std::string& reason) {
    clear_arithmetic_faults();
    state_to_elements(state, mu, elements, derived, &messages);
    const int faults = raised_arithmetic_faults();
    if (faults != 0 || !finite_results(elements, derived)) {
        reason = std::string("cannot compute the elements: ") + describe_arithmetic_faults(faults);
        return false;
    }
    return true;
}

bool compute_state(const OrbitalElements& elements, double mu, StateVector& state,
                   Messages& messages, std::string& reason) {
    clear_arithmetic_faults();
    const int status = elements_to_state_degrees(elements, mu, state, &messages);
    const int faults = raised_arithmetic_faults();
    if (status == -1) {
        reason = "cannot compute the state: the orbit is not elliptic (e = " + shortest(elements.e) +
                 ", a = " + shortest(elements.a) + "; e below 1 and a above 0 are needed)";
        return false;
    }
    if (faults != 0 || !is_finite(state)) {
        reason = std::string("cannot compute the state: ") + describe_arithmetic_faults(faults);
        return false;
    }
    return true;
}

const char* anomaly_name(Anomaly anomaly) {
    switch (anomaly) {
    case Anomaly::mean: return "mean";
    case Anomaly::eccentric: return "eccentric";
    case Anomaly::true_anomaly: return "true";
    }
    return "";
}

bool convert_between(double x, double e, Anomaly from, Anomaly to, double& result,
                     Messages& messages, std::string& reason) {
    // Every line of the steps, those of the sine of Kepler's equation
    // included, goes to messages.
    const MessageCapture capture(&messages);
    clear_arithmetic_faults();
    const double E = to_eccentric(x, e, from);
    const double converted = from_eccentric(E, e, to);
    const int faults = raised_arithmetic_faults();
    if (faults != 0 || !std::isfinite(converted)) {
        reason = std::string("cannot convert the ") + anomaly_name(from) + " anomaly " + shortest(x) +
                 ": " + describe_arithmetic_faults(faults);
        return false;
    }
    result = converted;
    return true;
}

}  // namespace twobody
