/*
 * Keeps one sink pointer per thread, which a guard object replaces and then puts back, so guards
 * nest.
 */
#include "cli/batch_sink.h"

namespace tolv::cli {

namespace {
thread_local BatchSink* active = nullptr;
} // namespace

BatchSink* activeBatchSink() {
    return active;
}

ActiveBatchSink::ActiveBatchSink(BatchSink& sink) : previous_(active) {
    active = &sink;
}

ActiveBatchSink::~ActiveBatchSink() {
    active = previous_;
}

} // namespace tolv::cli
