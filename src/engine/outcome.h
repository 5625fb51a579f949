#pragma once
// How one step of a calculation run ended: the out, energy and regulation runs
// return it for each curve (and for their preparing steps), and the command
// line reports it as it stands.
namespace tolv::engine {

enum class Outcome {
    // The curve is in the result arrays and its rows in the table store.
    ok,
    // Nothing to compute for this curve (energy run: a boundary current of
    // 0.01 A or less): no table, tmax of the curve is 0; the run goes on.
    skipped,
    // The converter does not work with these data (among them factors or
    // results that are not finite numbers): the table store holds the
    // invalid-data table and the run computes no further curve.
    invalid
};

} // namespace tolv::engine
