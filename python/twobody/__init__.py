"""Two-body orbital mechanics over NumPy arrays.

propagate, state_to_elements, elements_to_state and convert_anomaly (with
kepler and solve_kepler) broadcast their inputs as NumPy does and give, bit
for bit, what the C++ library gives for each element. Every element has a
status (twobody.STATUS); failed elements are NaN, and errors= chooses
whether failures raise a TwobodyError, warn or pass silently.
"""

from ._api import (
    NOTICES,
    STATUS,
    Elements,
    Propagation,
    State,
    TwobodyError,
    TwobodyWarning,
    convert_anomaly,
    elements_to_state,
    kepler,
    propagate,
    solve_kepler,
    state_to_elements,
)

__all__ = [
    "NOTICES",
    "STATUS",
    "Elements",
    "Propagation",
    "State",
    "TwobodyError",
    "TwobodyWarning",
    "convert_anomaly",
    "elements_to_state",
    "kepler",
    "propagate",
    "solve_kepler",
    "state_to_elements",
]
