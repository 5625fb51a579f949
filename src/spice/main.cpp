// tolv-spice: the converter model side by side with a circuit simulation.
//   tolv-spice netlist --angle DEG --emf V [parameter options]
//       writes the ngspice netlist of one operating point to standard output;
//   tolv-spice validate [--quick] [--jobs N] --out DIR [parameter options]
//       simulates the points of the plan, compares them with the engine and
//       writes DIR/comparison.md, DIR/points.csv and DIR/boundaries.csv; the
//       exit status is 1 when a deviation is beyond its limit;
//   tolv-spice validate --angle DEG --emf V1,V2,... [--boundary] --out DIR ...
//       the same for the given back-EMFs at one angle in the parameter set's
//       circuit (and its boundary current with --boundary).
// It is a program of its own so that the calculator never needs the simulator.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/parameter_options.h"
#include "os/output_file.h"
#include "spice/comparison_table.h"
#include "spice/netlist.h"
#include "spice/validation.h"

using namespace tolv;

namespace {

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + 1e-6 * (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

constexpr int kExitUsage = 2;

// Every table goes through the program's one output writer: a FIFO or device
// of that name is refused, never opened.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    if (auto written = tolv::os::writeFileAtomically(path.string(), text); !written) {
        std::cerr << path.string() << ": " << written.error().reason << "\n";
        return false;
    }
    return true;
}

// A finite number within [lo, hi]; NaN and infinities are refused, which a
// plain range check lets through.
CLI::Validator finiteWithin(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            double v = 0;
            try {
                size_t used = 0;
                v = std::stod(text, &used);
                if (used != text.size()) return "not a number: " + text;
            } catch (const std::exception&) {
                return "not a number: " + text;
            }
            if (!std::isfinite(v) || v < lo || v > hi)
                return text + " is not a finite number within [" + std::to_string(lo) + ", " +
                       std::to_string(hi) + "]";
            return {};
        },
        "FINITE");
}

// The back-EMF is the armature's DC source: any finite value of the order of
// the supply; beyond this no converter of the parameter ranges reaches.
constexpr double kLargestEmf = 1e5;

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The converter model beside an ngspice circuit simulation"};
    app.require_subcommand(1);

    cli::ParameterOptions netlistParams;
    double angle = 30, emf = 0;
    auto* netlist = app.add_subcommand("netlist", "write the netlist of one operating point");
    cli::addParameterOptions(*netlist, netlistParams);
    netlist->add_option("--angle", angle, "control angle, degrees")
        ->required()
        ->check(finiteWithin(0, 180));
    netlist->add_option("--emf", emf, "motor back-EMF, V")
        ->required()
        ->check(finiteWithin(-kLargestEmf, kLargestEmf));

    cli::ParameterOptions validateParams;
    bool quick = false;
    int jobs = static_cast<int>(std::min(6u, std::max(1u, std::thread::hardware_concurrency())));
    std::string outDir, program = "ngspice";
    auto* validate = app.add_subcommand("validate", "simulate the plan and compare");
    cli::addParameterOptions(*validate, validateParams);
    validate->add_flag("--quick", quick, "one set of each region: a few points");
    validate->add_option("--jobs", jobs, "simulations at once")->check(CLI::Range(1, 256));
    validate->add_option("--simulator", program, "the simulator program (ngspice)");
    validate->add_option("--out", outDir, "folder for the netlists, logs and tables")->required();
    double givenAngle = 30;
    std::vector<double> givenEmfs;
    bool givenBoundary = false;
    auto* angleOption =
        validate->add_option("--angle", givenAngle, "control angle of the given back-EMFs")
            ->check(finiteWithin(0, 180));
    auto* emfOption = validate->add_option("--emf", givenEmfs, "back-EMFs to simulate, V")
                          ->delimiter(',')
                          ->check(finiteWithin(-kLargestEmf, kLargestEmf))
                          ->needs(angleOption);
    angleOption->needs(emfOption);
    validate->add_flag("--boundary", givenBoundary, "also the boundary current at that angle")
        ->needs(emfOption);
    emfOption->excludes("--quick");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : kExitUsage;
    }

    engine::State state;
    if (netlist->parsed()) {
        if (auto built = cli::buildParameterSet(netlistParams, state); !built) {
            std::cerr << built.error().message << "\n";
            return built.error().exitCode;
        }
        if (auto simulable = spice::checkSimulable(state.params, state.factors); !simulable) {
            std::cerr << "cannot simulate this parameter set: " << simulable.why() << "\n";
            return kExitUsage;
        }
        std::cout << spice::writeNetlist(state.params, state.factors, {angle, emf},
                                         spice::settlingTiming(state.factors));
        return 0;
    }

    if (auto built = cli::buildParameterSet(validateParams, state); !built) {
        std::cerr << built.error().message << "\n";
        return built.error().exitCode;
    }
    if (auto simulable = spice::checkSimulable(state.params, state.factors);
        !simulable && !givenEmfs.empty()) {
        std::cerr << "cannot simulate this parameter set: " << simulable.why() << "\n";
        return kExitUsage;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    spice::Simulator simulator(outDir, jobs, program);
    spice::ValidationPlan plan = quick ? spice::quickPlan() : spice::fullPlan();
    if (!givenEmfs.empty()) {
        spice::ValidationCase given;
        given.circuit = state.params.TypeCirCuit;
        given.alphaDeg = givenAngle;
        given.backEmfs = givenEmfs;
        given.boundary = givenBoundary;
        plan.cases = {given};
    }
    auto report = spice::runValidation(state, plan, simulator);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string tables = spice::markdownTables(report);
    const std::filesystem::path dir(outDir);
    const bool written = writeFile(dir / "comparison.md", tables) &
                         writeFile(dir / "points.csv", spice::pointsCsv(report)) &
                         writeFile(dir / "boundaries.csv", spice::boundariesCsv(report));
    if (!written) {
        std::cerr << outDir << ": cannot write the tables\n";
        return 1;
    }
    std::cout << tables << "\n";
    std::printf("CPU time %.1f s (simulator %.1f s), wall time %.1f s, %d at once\n",
                cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN), cpuSeconds(RUSAGE_CHILDREN),
                wall, jobs);
    auto failures = spice::validationFailures(report);
    for (const std::string& f : failures) std::printf("FAIL %s\n", f.c_str());
    std::printf("%s\n", failures.empty() ? "all deviations within their limits"
                                         : "deviations beyond their limits");
    return failures.empty() ? 0 : 1;
}
