#pragma once
// Where a command's result goes while it runs as one request of a batch: its JSON
// (compact, the request's line first) or its failure, instead of standard output
// and standard error. Each worker thread has its own; outside a batch there is none.
#include <optional>
#include <string>

#include "cli/parameter_options.h"

namespace tolv::cli {

struct BatchSink {
    long line = 0;
    std::string json;                  // the run's object, when it printed one
    std::optional<CommandError> error; // the first failure it reported
};

// The sink of this thread's running request; nullptr outside a batch.
BatchSink* activeBatchSink();

// Makes `sink` this thread's sink for its lifetime.
class ActiveBatchSink {
public:
    explicit ActiveBatchSink(BatchSink& sink);
    ~ActiveBatchSink();
    ActiveBatchSink(const ActiveBatchSink&) = delete;
    ActiveBatchSink& operator=(const ActiveBatchSink&) = delete;

private:
    BatchSink* previous_;
};

} // namespace tolv::cli
