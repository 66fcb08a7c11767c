// The compiled part of the Python package twobody: the library's routines
// over flat arrays of already broadcast inputs, each element with a status.
// Broadcasting, the failure policy and the named results are the Python
// part's (twobody/_api.py).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/conversions.h"
#include "common/arithmetic_faults.h"
#include "common/messages.h"
#include "common/parallel_chunks.h"
#include "conics/conic_anomaly.h"
#include "elem2rv/elements_to_state.h"
#include "propagate/propagate_batch.h"
#include "propagate/propagate_parallel.h"
#include "rv2elem/state_to_elements.h"

namespace py = pybind11;

namespace twobody {
namespace {

// What became of one element of a call; the codes are the package's
// twobody.STATUS.
enum Status : std::uint8_t {
    ok,
    input_not_finite,
    mu_not_positive,
    unsolved,
    uncertain,
    no_digits,
    division_by_zero,
    overflow,
    invalid_operation,
    not_elliptic,
    angle_too_large,
    // Then one for each ConicNotice but none, in its order.
    conic_notices,
};

constexpr ConicNotice last_conic_notice = ConicNotice::not_finite;

// The message of each status, in the order of the codes.
std::vector<std::string> status_messages() {
    char uncertain_text[80];
    std::snprintf(uncertain_text, sizeof uncertain_text,
                  "rounding leaves it uncertain by more than %g of its size", propagation_accuracy_limit);
    std::vector<std::string> messages = {"computed",
            "an input is not a finite number",
            "mu is not positive",
            "the time equation could not be solved",
            uncertain_text,
            "rounding leaves none of its digits",
            describe_arithmetic_faults(FE_DIVBYZERO),
            describe_arithmetic_faults(FE_OVERFLOW),
            describe_arithmetic_faults(FE_INVALID),
            "the orbit is not elliptic (0 <= e < 1 and a > 0 are needed)",
            "an angle beyond 2^31 radians loses its sine and cosine"};
    // bad_mu means what mu_not_positive means and is given its code: its
    // own is left without a message (and out of twobody.STATUS), so that the
    // codes after it keep their numbers.
    for (int k = 1; k <= static_cast<int>(last_conic_notice); ++k) {
        const auto notice = static_cast<ConicNotice>(k);
        messages.emplace_back(notice == ConicNotice::bad_mu ? "" : conic_notice_text(notice));
    }
    return messages;
}

// The status of a conic routine's notice.
std::uint8_t conic_status(ConicNotice notice) {
    if (notice == ConicNotice::none) {
        return ok;
    }
    if (notice == ConicNotice::bad_mu) {
        return mu_not_positive;
    }
    return static_cast<std::uint8_t>(conic_notices + static_cast<int>(notice) - 1);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The status of arithmetic faults raised (any not-finite result without a
// fault counts as an invalid operation).
Status fault_status(int faults) {
    if ((faults & FE_DIVBYZERO) != 0) {
        return division_by_zero;
    }
    if ((faults & FE_OVERFLOW) != 0) {
        return overflow;
    }
    return invalid_operation;
}

// The notices and fault lines of a call as a bitmask, bit k for the
// Message of value k.
std::uint16_t notice_bits(const Messages& messages) {
    std::uint16_t bits = 0;
    for (int k = 0; k < messages.count && k < messages_capacity; ++k) {
        bits = static_cast<std::uint16_t>(bits | (1u << static_cast<unsigned>(messages.items[k])));
    }
    return bits;
}

bool has_message(const Messages& messages, Message wanted) {
    return (notice_bits(messages) & (1u << static_cast<unsigned>(wanted))) != 0;
}

// The inputs' check shared by every routine: finite numbers, and mu above 0.
Status input_status(bool finite, double mu) {
    if (!finite) {
        return input_not_finite;
    }
    return mu > 0.0 ? ok : mu_not_positive;
}

// For the length of a call's work: the calling thread's fault flags come
// back as they were before it, whatever the work raised.
struct CallersFlags {
    CallersFlags() : before(raised_arithmetic_faults()) {}
    ~CallersFlags() { clear_arithmetic_faults_except(before); }
    CallersFlags(const CallersFlags&) = delete;
    CallersFlags& operator=(const CallersFlags&) = delete;

    int before;
};

using Reals = py::array_t<double, py::array::forcecast>;
using Statuses = py::array_t<std::uint8_t>;
using Notices = py::array_t<std::uint16_t>;

// A new C-contiguous array of doubles, of n rows of width values (width 0:
// a flat array of n).
Reals new_reals(py::ssize_t n, py::ssize_t width = 0) {
    return width == 0 ? Reals(n) : Reals({n, width});
}

void require_rows(const char* name, const py::array& a, py::ssize_t n, py::ssize_t width) {
    const bool fits = width == 0 ? (a.ndim() == 1 && a.shape(0) == n)
                                 : (a.ndim() == 2 && a.shape(0) == n && a.shape(1) == width);
    if (!fits) {
        throw py::value_error(std::string(name) + ": the flat inputs do not have matching shapes");
    }
}

// Calls element(k) for each k of [0, n) without the GIL, on up to threads
// threads (0: every core) in chunks that each takes in turn; the calling
// thread's fault flags come back as they were.
template <typename Element>
void for_each_element(py::ssize_t n, unsigned threads, const Element& element) {
    py::gil_scoped_release released;
    const CallersFlags flags;
    run_in_chunks(static_cast<std::size_t>(n), threads, propagation_chunk, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            element(static_cast<py::ssize_t>(k));
        }
    });
}

// Writes state s as row k of r and v, or NaN where it is not good.
template <typename Rows>
void write_state(Rows& r, Rows& v, py::ssize_t k, const StateVector& s, bool good) {
    r(k, 0) = good ? s.rx : nan;
    r(k, 1) = good ? s.ry : nan;
    r(k, 2) = good ? s.rz : nan;
    v(k, 0) = good ? s.vx : nan;
    v(k, 1) = good ? s.vy : nan;
    v(k, 2) = good ? s.vz : nan;
}

// The propagation of n problems: r, v (n, 3), t, mu, psi (n,).
py::tuple propagate_flat(const Reals& r, const Reals& v, const Reals& t, const Reals& mu, const Reals& psi,
                         unsigned threads) {
    const py::ssize_t n = t.shape(0);
    require_rows("r", r, n, 3);
    require_rows("v", v, n, 3);
    require_rows("mu", mu, n, 0);
    require_rows("psi", psi, n, 0);
    Reals r_out = new_reals(n, 3);
    Reals v_out = new_reals(n, 3);
    Reals estimate_out = new_reals(n);
    Statuses status_out(n);
    const auto r_in = r.unchecked<2>();
    const auto v_in = v.unchecked<2>();
    const auto t_in = t.unchecked<1>();
    const auto mu_in = mu.unchecked<1>();
    const auto psi_in = psi.unchecked<1>();
    auto r_to = r_out.mutable_unchecked<2>();
    auto v_to = v_out.mutable_unchecked<2>();
    auto estimate_to = estimate_out.mutable_unchecked<1>();
    auto status_to = status_out.mutable_unchecked<1>();

    const auto chunk_work = [&](std::size_t begin, std::size_t end) {
        const std::size_t count = end - begin;
        // Every element of these is written before it is read.
        const auto inputs_memory = std::make_unique_for_overwrite<PropagationInput[]>(count);
        const auto outputs_memory = std::make_unique_for_overwrite<StateVector[]>(count);
        const auto reports_memory = std::make_unique_for_overwrite<PropagationReport[]>(count);
        const auto faults_memory = std::make_unique_for_overwrite<int[]>(count);
        const std::span inputs(inputs_memory.get(), count);
        const std::span outputs(outputs_memory.get(), count);
        const std::span reports(reports_memory.get(), count);
        const std::span faults(faults_memory.get(), count);
        for (std::size_t j = 0; j < count; ++j) {
            const auto k = static_cast<py::ssize_t>(begin + j);
            inputs[j] = PropagationInput{{r_in(k, 0), r_in(k, 1), r_in(k, 2), v_in(k, 0), v_in(k, 1), v_in(k, 2)},
                                         t_in(k), mu_in(k), psi_in(k)};
        }
        // The batch is fastest from clear flags: with one raised, every
        // group of its lanes is formed again by the scalar routine.
        clear_arithmetic_faults();
        propagate_universal(inputs, outputs, reports, faults);
        for (std::size_t j = 0; j < count; ++j) {
            const auto k = static_cast<py::ssize_t>(begin + j);
            const PropagationInput& in = inputs[j];
            const PropagationReport& report = reports[j];
            const StateVector& s = outputs[j];
            Status status = input_status(is_finite(in.state) && std::isfinite(in.t), in.mu);
            if (status == ok && (faults[j] != 0 || (report.outcome != PropagationOutcome::unsolved && !is_finite(s)))) {
                status = fault_status(faults[j]);
            } else if (status == ok && report.outcome == PropagationOutcome::too_inaccurate) {
                status = report.error_estimate < 1.0 ? uncertain : no_digits;
            } else if (status == ok && report.outcome == PropagationOutcome::unsolved) {
                status = unsolved;
            }
            write_state(r_to, v_to, k, s, status == ok);
            estimate_to(k) = status == ok ? report.error_estimate : nan;
            status_to(k) = status;
        }
    };
    {
        py::gil_scoped_release released;
        // The work of each chunk raises the flags of its own thread; the
        // caller's come back as they were.
        const CallersFlags flags;
        run_in_chunks(static_cast<std::size_t>(n), threads, propagation_chunk, chunk_work);
    }
    return py::make_tuple(r_out, v_out, estimate_out, status_out);
}

// The elements of n states: r, v (n, 3), mu (n,). The ten values of each
// as a row: a, e, i, lan, w, m, true and eccentric anomaly, p, period.
py::tuple state_to_elements_flat(const Reals& r, const Reals& v, const Reals& mu, unsigned threads) {
    const py::ssize_t n = mu.shape(0);
    require_rows("r", r, n, 3);
    require_rows("v", v, n, 3);
    Reals values_out = new_reals(n, 10);
    Notices notices_out(n);
    Statuses status_out(n);
    const auto r_in = r.unchecked<2>();
    const auto v_in = v.unchecked<2>();
    const auto mu_in = mu.unchecked<1>();
    auto values_to = values_out.mutable_unchecked<2>();
    auto notices_to = notices_out.mutable_unchecked<1>();
    auto status_to = status_out.mutable_unchecked<1>();
    for_each_element(n, threads, [&](py::ssize_t k) {
        const StateVector s{r_in(k, 0), r_in(k, 1), r_in(k, 2), v_in(k, 0), v_in(k, 1), v_in(k, 2)};
        OrbitalElements el{};
        DerivedQuantities dq{};
        Messages messages{};
        clear_arithmetic_faults();
        state_to_elements(s, mu_in(k), el, dq, &messages);
        const int faults = raised_arithmetic_faults();
        const double values[10] = {el.a, el.e, el.i, el.lan, el.w, el.m,
                                   dq.true_anom, dq.eccen_anom, dq.semi_latus_rectum, dq.period};
        bool finite = true;
        for (const double x : values) {
            finite = finite && std::isfinite(x);
        }
        Status status = input_status(is_finite(s) && std::isfinite(mu_in(k)), mu_in(k));
        if (status == ok && (faults != 0 || !finite)) {
            status = fault_status(faults);
        }
        for (int j = 0; j < 10; ++j) {
            values_to(k, j) = status == ok ? values[j] : nan;
        }
        notices_to(k) = notice_bits(messages);
        status_to(k) = status;
    });
    return py::make_tuple(values_out, notices_out, status_out);
}

// The states of n element sets: elements (n, 6) as a, e, i, lan, w, m
// (degrees), mu (n,).
py::tuple elements_to_state_flat(const Reals& elements, const Reals& mu, unsigned threads) {
    const py::ssize_t n = mu.shape(0);
    require_rows("elements", elements, n, 6);
    Reals r_out = new_reals(n, 3);
    Reals v_out = new_reals(n, 3);
    Notices notices_out(n);
    Statuses status_out(n);
    const auto el_in = elements.unchecked<2>();
    const auto mu_in = mu.unchecked<1>();
    auto r_to = r_out.mutable_unchecked<2>();
    auto v_to = v_out.mutable_unchecked<2>();
    auto notices_to = notices_out.mutable_unchecked<1>();
    auto status_to = status_out.mutable_unchecked<1>();
    for_each_element(n, threads, [&](py::ssize_t k) {
        const OrbitalElements el{el_in(k, 0), el_in(k, 1), el_in(k, 2), el_in(k, 3), el_in(k, 4), el_in(k, 5)};
        StateVector s{nan, nan, nan, nan, nan, nan};
        Messages messages{};
        clear_arithmetic_faults();
        const int refused = elements_to_state_degrees(el, mu_in(k), s, &messages);
        const int faults = raised_arithmetic_faults();
        Status status = input_status(is_finite(el) && std::isfinite(mu_in(k)), mu_in(k));
        if (status == ok && refused != 0) {
            status = not_elliptic;
        } else if (status == ok && (faults != 0 || !is_finite(s))) {
            status = fault_status(faults);
        } else if (status == ok && (has_message(messages, Message::sin_tloss) ||
                                    has_message(messages, Message::cos_tloss))) {
            status = angle_too_large;
        }
        write_state(r_to, v_to, k, s, status == ok);
        notices_to(k) = notice_bits(messages);
        status_to(k) = status;
    });
    return py::make_tuple(r_out, v_out, notices_out, status_out);
}

// A value and its status.
struct Converted {
    double value;
    std::uint8_t status;
};

// convert(x[k], e[k]) for each k of n anomalies x and eccentricities e,
// without the GIL: the values (NaN where the status is not ok) and the
// statuses.
template <typename Convert>
py::tuple anomalies_flat(const Reals& x, const Reals& e, const Convert& convert) {
    const py::ssize_t n = x.shape(0);
    require_rows("e", e, n, 0);
    Reals values_out = new_reals(n);
    Statuses status_out(n);
    const auto x_in = x.unchecked<1>();
    const auto e_in = e.unchecked<1>();
    auto values_to = values_out.mutable_unchecked<1>();
    auto status_to = status_out.mutable_unchecked<1>();
    for_each_element(n, 1, [&](py::ssize_t k) {
        const Converted result = convert(x_in(k), e_in(k));
        values_to(k) = result.status == ok ? result.value : nan;
        status_to(k) = result.status;
    });
    return py::make_tuple(values_out, status_out);
}

// The anomalies x (degrees) of n ellipses of eccentricity e, of the kind
// source (0 mean, 1 eccentric, 2 true), converted to the kind target.
py::tuple convert_anomaly_flat(const Reals& x, const Reals& e, int source, int target) {
    if (source < 0 || source > 2 || target < 0 || target > 2) {
        throw py::value_error("an anomaly is 0 (mean), 1 (eccentric) or 2 (true)");
    }
    const auto from = static_cast<Anomaly>(source);
    const auto to = static_cast<Anomaly>(target);
    return anomalies_flat(x, e, [from, to](double x_k, double e_k) {
        if (!std::isfinite(x_k) || !std::isfinite(e_k)) {
            return Converted{nan, input_not_finite};
        }
        if (!(e_k >= 0.0 && e_k < 1.0)) {
            return Converted{nan, not_elliptic};
        }
        double result = nan;
        Messages messages{};
        std::string reason;
        if (!convert_between(x_k, e_k, from, to, result, messages, reason)) {
            return Converted{nan, fault_status(raised_arithmetic_faults())};
        }
        return Converted{result, messages.count == 0 ? ok : angle_too_large};
    });
}

// One of the conic anomaly routines over n values x and eccentricities e.
template <ConicValue (*routine)(double, double)>
py::tuple conic_flat(const Reals& x, const Reals& e) {
    return anomalies_flat(x, e, [](double x_k, double e_k) {
        const ConicValue result = routine(x_k, e_k);
        return Converted{result.value, conic_status(result.notice)};
    });
}

// The notices' texts, bit k for the Message of value k.
py::dict notice_texts() {
    py::dict texts;
    for (int k = 0; k <= static_cast<int>(Message::cos_tloss); ++k) {
        std::string text = message_text(static_cast<Message>(k));
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        texts[py::int_(1 << k)] = text;
    }
    return texts;
}

}  // namespace
}  // namespace twobody

PYBIND11_MODULE(_twobody, m) {
    using namespace twobody;
    m.doc() = "The compiled routines of twobody over flat arrays; use the twobody package.";
    m.def("propagate", &propagate_flat, py::arg("r"), py::arg("v"), py::arg("t"), py::arg("mu"),
          py::arg("psi"), py::arg("threads"));
    m.def("state_to_elements", &state_to_elements_flat, py::arg("r"), py::arg("v"), py::arg("mu"),
          py::arg("threads"));
    m.def("elements_to_state", &elements_to_state_flat, py::arg("elements"), py::arg("mu"), py::arg("threads"));
    m.def("convert_anomaly", &convert_anomaly_flat, py::arg("x"), py::arg("e"), py::arg("source"),
          py::arg("target"));
    m.def("conic_anomaly_of_true", &conic_flat<conic_anomaly_of_true>, py::arg("nu"), py::arg("e"));
    m.def("true_anomaly_of_conic", &conic_flat<true_anomaly_of_conic>, py::arg("x"), py::arg("e"));
    m.def("mean_anomaly_of_conic", &conic_flat<mean_anomaly_of_conic>, py::arg("x"), py::arg("e"));
    m.def("conic_anomaly_of_mean", &conic_flat<conic_anomaly_of_mean>, py::arg("mean"), py::arg("e"));
    py::list messages;
    for (const std::string& text : status_messages()) {
        messages.append(text);
    }
    m.attr("STATUS_MESSAGES") = py::tuple(messages);
    m.attr("VERSION") = TWOBODY_VERSION;
    m.attr("NOTICE_TEXTS") = notice_texts();
}
