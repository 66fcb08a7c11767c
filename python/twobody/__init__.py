"""Two-body orbital mechanics over NumPy arrays.

propagate, state_to_elements, elements_to_state, convert_anomaly (with
kepler and solve_kepler; degrees, ellipses) and the anomalies of every conic
(conic_anomaly_of_true, true_anomaly_of_conic, mean_anomaly_of_conic,
conic_anomaly_of_mean; radians) broadcast their inputs as NumPy does and give, bit
for bit, what the C++ library gives for each element. Every element has a
status (twobody.STATUS); failed elements are NaN, and errors= chooses
whether failures raise a TwobodyError, warn or pass silently.
"""

from ._twobody import VERSION as __version__
from ._api import (
    NOTICES,
    STATUS,
    Elements,
    Propagation,
    State,
    TwobodyError,
    TwobodyWarning,
    conic_anomaly_of_mean,
    conic_anomaly_of_true,
    convert_anomaly,
    elements_to_state,
    kepler,
    mean_anomaly_of_conic,
    propagate,
    solve_kepler,
    state_to_elements,
    true_anomaly_of_conic,
)

__all__ = [
    "NOTICES",
    "STATUS",
    "Elements",
    "Propagation",
    "State",
    "TwobodyError",
    "TwobodyWarning",
    "conic_anomaly_of_mean",
    "conic_anomaly_of_true",
    "convert_anomaly",
    "elements_to_state",
    "kepler",
    "mean_anomaly_of_conic",
    "propagate",
    "solve_kepler",
    "state_to_elements",
    "true_anomaly_of_conic",
]
