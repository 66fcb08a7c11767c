#include "cli/conversions.h"

#include <cmath>

#include "anomaly/convert_anomaly.h"
#include "cli/numbers.h"
#include "common/angle_reduction.h"
#include "common/arithmetic_faults.h"
#include "common/message_sink.h"
#include "conics/periapsis_time.h"
#include "elem2rv/elements_to_state.h"
#include "elem2rv/solve_kepler.h"

namespace twobody {

namespace {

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

// The conversion of an anomaly of an ellipse through its eccentric anomaly.
// A mean anomaly below 0 gives an E below 0, whose true anomaly is that of
// -E turned back: E brought into [0, 360] would lose the digits of a small
// E to the rounding of 360 - |E|, and near e = 1 the true anomaly
// magnifies them by sqrt((1 + e)/(1 - e)).
double convert_on_ellipse(double x, double e, Anomaly from, Anomaly to) {
    const double E = to_eccentric(x, e, from);
    if (from == Anomaly::mean && to == Anomaly::true_anomaly && E < 0.0) {
        return full_turn_degrees - from_eccentric(-E, e, to);
    }
    return from_eccentric(E, e, to);
}

// Whether the true anomaly nu_deg (degrees) lies on the asymptote of a
// parabola, 180 degrees from periapsis after its exact remainder of a turn:
// the parabola never gets there, but 180 degrees in radians rounds to the
// double just short of pi, a point the parabola reaches far out.
bool on_parabola_asymptote(double nu_deg, double e) {
    return e == 1.0 && angle_within_half_turn(nu_deg) == half_turn_degrees;
}

// A true anomaly in degrees in radians, its exact remainder of a turn taken
// first: turned as it is, an angle of many turns would carry the rounding of
// its product into the remainder (a unit in the last place of 1e13 degrees
// is 0.002 degrees).
double true_anomaly_radians(double nu_deg) {
    return angle_within_half_turn(nu_deg) * degrees_to_radians;
}

// The degrees of an anomaly of the conic's kind (radians for E, F, M, N),
// and back; a parabola's D and B are pure numbers either way.
double conic_to_shown(double x, double e) {
    return conic_kind(e) == ConicKind::parabola ? x : x * radians_to_degrees;
}
double shown_to_conic(double x, double e) {
    return conic_kind(e) == ConicKind::parabola ? x : x * degrees_to_radians;
}

// The anomaly of the conic's kind (radians, or D) of x of the kind from.
ConicValue to_conic(double x, double e, Anomaly from) {
    switch (from) {
    case Anomaly::mean: return conic_anomaly_of_mean(shown_to_conic(x, e), e);
    case Anomaly::eccentric: return ConicValue{shown_to_conic(x, e), ConicNotice::none};
    case Anomaly::true_anomaly:
        if (on_parabola_asymptote(x, e)) {
            return ConicValue{x, ConicNotice::beyond_asymptote};
        }
        return conic_anomaly_of_true(true_anomaly_radians(x), e);
    }
    return ConicValue{x, ConicNotice::none};
}

// The anomaly of the kind to, as shown, of the conic anomaly x.
ConicValue from_conic(double x, double e, Anomaly to) {
    switch (to) {
    case Anomaly::mean: {
        const ConicValue mean = mean_anomaly_of_conic(x, e);
        return ConicValue{conic_to_shown(mean.value, e), mean.notice};
    }
    case Anomaly::eccentric: return ConicValue{conic_to_shown(x, e), ConicNotice::none};
    case Anomaly::true_anomaly: {
        const ConicValue nu = true_anomaly_of_conic(x, e);
        return ConicValue{nu.value * radians_to_degrees, nu.notice};
    }
    }
    return ConicValue{x, ConicNotice::none};
}

// The conversion of an anomaly of a parabola or hyperbola.
ConicValue convert_on_open_conic(double x, double e, Anomaly from, Anomaly to) {
    const ConicValue anomaly = to_conic(x, e, from);
    if (anomaly.notice != ConicNotice::none) {
        return anomaly;
    }
    return from_conic(anomaly.value, e, to);
}

// The elements of the conics routines of a record's elements in degrees;
// for e = 1 the record's first value is p.
ConicElements conic_elements_of(const OrbitalElements& el) {
    return ConicElements{el.a, el.a, el.e, el.i * degrees_to_radians, el.lan * degrees_to_radians,
                         el.w * degrees_to_radians};
}

// The sixth value of a record as conic_elements_to_state takes it.
double position_value(const OrbitalElements& el, ConicPosition position) {
    switch (position) {
    case ConicPosition::mean_anomaly: return shown_to_conic(el.m, el.e);
    case ConicPosition::true_anomaly: return true_anomaly_radians(el.m);
    case ConicPosition::time_from_periapsis: return el.m;
    }
    return el.m;
}

// An ellipse by its mean anomaly, as elem2rv converts it.
bool compute_elliptic_state(const OrbitalElements& elements, double mu, StateVector& state,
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

// Why the conics routines refuse a set, in the words of its own conic.
std::string refusal(ConicNotice notice, double e) {
    if (notice != ConicNotice::bad_size) {
        return conic_notice_text(notice);
    }
    switch (conic_kind(e)) {
    case ConicKind::ellipse: return "an ellipse (e below 1) needs a above 0";
    case ConicKind::parabola: return "a parabola (e = 1) takes its semi-latus rectum p, above 0, in place of a";
    case ConicKind::hyperbola: return "a hyperbola (e above 1) needs a below 0";
    }
    return conic_notice_text(notice);
}

// A set of any conic to its state by conic_elements_to_state.
bool compute_conic_state(const OrbitalElements& elements, ConicPosition position, double mu,
                         StateVector& state, std::string& reason) {
    const bool asymptote =
        position == ConicPosition::true_anomaly && on_parabola_asymptote(elements.m, elements.e);
    const ConicNotice notice =
        asymptote ? ConicNotice::beyond_asymptote
                  : conic_elements_to_state(conic_elements_of(elements), position,
                                            position_value(elements, position), mu, state);
    if (notice != ConicNotice::none) {
        reason = "cannot compute the state: " + refusal(notice, elements.e) + " (e = " +
                 shortest(elements.e) + ", a = " + shortest(elements.a) + ")";
        return false;
    }
    return true;
}

// The columns of a state whose e rv2elem finds to be exactly 1 while its
// energy rounds off zero, which the conics routines take as the hyperbola or
// ellipse of that energy and give F and N, or E and M, of an e a rounding
// off 1: the row shows the parabola its e says, D from r . v = sqrt(mu p)
// tan(nu/2), p the semi-latus rectum, and Barker's B of it.
ConicColumns parabola_columns(const StateVector& s, double mu, double p, double t) {
    const double r_dot_v = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    const double D = r_dot_v / std::sqrt(mu * p);
    return ConicColumns{t, D, mean_anomaly_of_conic(D, 1.0).value};
}

}  // namespace

void compute_conic_columns(const StateVector& state, double mu, const OrbitalElements& elements,
                           const DerivedQuantities& derived, ConicColumns& columns) {
    PeriapsisTime from{};
    const bool located = time_from_periapsis(state, mu, from) == ConicNotice::none;
    if (located && elements.e == 1.0 && from.kind != ConicKind::parabola) {
        columns = parabola_columns(state, mu, derived.semi_latus_rectum, from.t);
        return;
    }
    if (located && !(from.kind == ConicKind::ellipse && elements.a > 0.0)) {
        const double e = from.kind == ConicKind::parabola ? 1.0 : elements.e;
        columns = ConicColumns{from.t, conic_to_shown(from.anomaly, e), conic_to_shown(from.mean_anomaly, e)};
        return;
    }
    // An ellipse: its anomalies as the columns before give them, signed.
    if (located) {
        columns = ConicColumns{from.t, angle_within_half_turn(derived.eccen_anom),
                               angle_within_half_turn(elements.m)};
        return;
    }
    // No periapsis: the anomalies from where rv2elem counts them, and the
    // time since then on the circle.
    const double m = angle_within_half_turn(elements.m);
    const double a = elements.a;
    const double motion = a > 0.0 ? std::sqrt(mu / a) / a : 0.0;
    const double t = motion > 0.0 ? m * degrees_to_radians / motion : 0.0;
    columns = ConicColumns{t, angle_within_half_turn(derived.eccen_anom), m};
}

void drop_elliptic_faults_of_hyperbola(const OrbitalElements& elements, Messages& messages) {
    if (!(elements.a < 0.0)) {
        return;
    }
    int kept = 0;
    const int held = messages.count < messages_capacity ? messages.count : messages_capacity;
    for (int k = 0; k < held; ++k) {
        const Message m = messages.items[k];
        if (m != Message::acos_domain && m != Message::pow_domain) {
            messages.items[kept++] = m;
        }
    }
    messages.count = kept + (messages.count - held);
}

const char* position_column(ConicPosition position) {
    switch (position) {
    case ConicPosition::mean_anomaly: return "m";
    case ConicPosition::true_anomaly: return "true_anom";
    case ConicPosition::time_from_periapsis: return "t_periapsis";
    }
    return "";
}

bool compute_elements(const StateVector& state, double mu, OrbitalElements& elements,
                      DerivedQuantities& derived, Messages& messages, std::string& reason) {
    clear_arithmetic_faults();
    state_to_elements(state, mu, elements, derived, &messages);
    const int faults = raised_arithmetic_faults();
    if (faults != 0 || !is_finite(elements) || !is_finite(derived)) {
        reason = std::string("cannot compute the elements: ") + describe_arithmetic_faults(faults);
        return false;
    }
    return true;
}

bool compute_state(const OrbitalElements& elements, ConicPosition position, double mu,
                   StateVector& state, Messages& messages, std::string& reason) {
    if (position == ConicPosition::mean_anomaly && elements.e >= 0.0 && elements.e < 1.0) {
        return compute_elliptic_state(elements, mu, state, messages, reason);
    }
    return compute_conic_state(elements, position, mu, state, reason);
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
    if (e >= 1.0) {
        const ConicValue converted = convert_on_open_conic(x, e, from, to);
        if (converted.notice != ConicNotice::none) {
            reason = std::string("cannot convert the ") + anomaly_name(from) + " anomaly " + shortest(x) +
                     ": " + conic_notice_text(converted.notice);
            return false;
        }
        result = converted.value;
        return true;
    }
    clear_arithmetic_faults();
    const double converted = convert_on_ellipse(x, e, from, to);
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
