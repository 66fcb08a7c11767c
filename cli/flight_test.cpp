#include "cli/flight.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace twobody {
namespace {

constexpr double earth_mu = 398600.4418;

std::vector<std::uint64_t> bits_of(const StateVector& s) {
    return {std::bit_cast<std::uint64_t>(s.rx), std::bit_cast<std::uint64_t>(s.ry),
            std::bit_cast<std::uint64_t>(s.rz), std::bit_cast<std::uint64_t>(s.vx),
            std::bit_cast<std::uint64_t>(s.vy), std::bit_cast<std::uint64_t>(s.vz)};
}

// Each flight of a batch is the flight of its state alone: status, faults,
// estimate, state and the psi carried on, bit for bit, over a chain of
// times (a time of 0 among them) for states each of whose psi differs.
TEST(PropagateFlights, EachIsTheFlightOfItsStateAlone) {
    const std::vector<StateVector> states = {
        {7000, 100, -50, 0.5, 7.5, 1.0},         // LEO
        {0, 0, 0, 0.5, 7.5, 1.0},                // no position: a fault
        {14000, 0, 0, -0.5, 0, 0},               // a radial fall through the centre
        {7000, 0, 0, 0, 12, 0},                  // a hyperbola
        {6800, 1200, -300, -1.2, 6.9, 3.1},
    };
    const double times[] = {1576.780105, 0.0, 3153.56021, -5400.0};
    const int n = static_cast<int>(states.size());
    std::vector<double> psi_alone(states.size(), 0.0);
    std::vector<double> psi_batch(states.size(), 0.0);
    std::vector<StateVector> outputs(states.size());
    std::vector<Flight> flights(states.size());
    int computed = 0;
    int faults = 0;
    int inaccurate = 0;
    for (const double t : times) {
        propagate_flights(states.data(), n, earth_mu, t, psi_batch.data(), outputs.data(), flights.data());
        for (std::size_t k = 0; k < states.size(); ++k) {
            StateVector alone{};
            const Flight flight = propagate_flight(states[k], earth_mu, t, psi_alone[k], alone);
            ASSERT_EQ(flights[k].status, flight.status) << "state " << k << ", t = " << t;
            EXPECT_EQ(flights[k].faults, flight.faults) << "state " << k << ", t = " << t;
            EXPECT_EQ(flights[k].error_estimate, flight.error_estimate) << "state " << k << ", t = " << t;
            EXPECT_EQ(psi_batch[k], psi_alone[k]) << "state " << k << ", t = " << t;
            if (flight.status == FlightStatus::computed) {
                EXPECT_EQ(bits_of(outputs[k]), bits_of(alone)) << "state " << k << ", t = " << t;
            }
            computed += flight.status == FlightStatus::computed ? 1 : 0;
            faults += flight.status == FlightStatus::arithmetic_fault ? 1 : 0;
            inaccurate += flight.status == FlightStatus::too_inaccurate ? 1 : 0;
        }
    }
    // The chain met every kind of flight, and carried psi.
    EXPECT_GT(computed, 0);
    EXPECT_GT(faults, 0);
    EXPECT_GT(inaccurate, 0);
    EXPECT_NE(psi_batch[0], 0.0);
}

}  // namespace
}  // namespace twobody
