#pragma once
// The state a run starts from in the tests and benchmarks: the default
// parameter set in one of the two circuits.
#include <cstdint>

#include "engine/parameter_set.h"

namespace tolv::fixtures {

// The defaults with `circuit` (tcNul or tcMost) and its constants; the
// factors are left to the caller.
inline engine::State defaultState(engine::CircuitType circuit) {
    engine::State s;
    engine::SetDefaultValues(s);
    s.params.TypeCirCuit = circuit;
    engine::setCircuitConstants(s.params);
    return s;
}

} // namespace tolv::fixtures
