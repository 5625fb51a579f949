#pragma once
// Engine tests that run on the default parameter set, in a circuit they select.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/parameter_set.h"

namespace tolv::fixtures {

class DefaultStateTest : public ::testing::Test {
protected:
    engine::State s;

    void SetUp() override { engine::SetDefaultValues(s); }

    // `circuit` (tcNul or tcMost) with its constants; the factors are left as
    // they were.
    void useCircuit(engine::CircuitType circuit) {
        s.params.TypeCirCuit = circuit;
        engine::setCircuitConstants(s.params);
    }
};

} // namespace tolv::fixtures
