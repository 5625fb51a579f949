// What a script reads from the commands: each CSV row and JSON curve says what
// it was computed for, columns and fields carry their units, the CSV header is the
// run's, numbers are the shortest text that reads back, values of any length are
// taken, the parameters can be listed, data files pass through the standard
// streams and a JSON answer can be kept to what a study needs.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/run_tolv.h"
#include "common/scratch_folder.h"
#include "common/shell_command.h"

using tolv::testing::linesOf;
using tolv::testing::runTolv;
using tolv::testing::shellQuote;
using tolv::testing::slurp;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Splits at every comma and knows no quoting, so it suits only rows whose fields hold no commas.
// Empty fields are kept: "1,,V" gives "1", "" and "V", and an empty line gives one empty field.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // On the last field `comma` is npos, and `comma - start` is a count far past the end,
        // which substr cuts to the rest of the line.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// Takes the arguments by value because it adds the format to its own copy. A wrong exit code is
// reported but does not stop the helper; output that is not JSON then makes parse throw, which
// fails the test. The ordered Json type keeps the printed key order that the key lists below
// compare.
Json jsonOf(std::vector<std::string> args, int exitCode = 0) {
    args.push_back("--format=json");
    const auto r = runTolv(args);
    EXPECT_EQ(r.exitCode, exitCode) << r.err;
    return Json::parse(r.out);
}

// For tests that need files: each gets a fresh folder, and its commands run inside it, so file
// names in a pipeline can be relative.
class ScriptOutput : public ::testing::Test {
protected:
    void SetUp() override { dir = tolv::fixtures::freshScratchFolder("tolv-script"); }
    void TearDown() override { tolv::fixtures::removeScratchFolder(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    // A shell pipeline run inside the scratch folder, `tolv` being the built program.
    std::string shell(const std::string& pipeline, int* exitCode = nullptr) const {
        // `tolv` is a shell function that passes "$@" on, so quoted arguments stay whole. The
        // braces around the pipeline send the standard error of all its stages to the file `err`.
        // Each call overwrites that file, so a test must read it before the next call.
        const std::string cmd = "cd " + shellQuote(dir.string()) + " && tolv() { " +
                                shellQuote(TOLV_BINARY) + " \"$@\"; } && { " + pipeline + "; } 2>" +
                                shellQuote(at("err"));
        // The status travels as a last line after the output, for instance "exit 2". It is the
        // status of the pipeline's last stage: after `| cat` it is that of cat, not of tolv.
        std::string out = tolv::fixtures::run(cmd + "; echo \"exit $?\"");
        // Searched from the end, since the output itself may contain "exit ". The 5 below skips
        // the word and its space, and atoi stops at the line end.
        const std::size_t last = out.rfind("exit ");
        if (exitCode) *exitCode = std::atoi(out.c_str() + last + 5);
        out.erase(last);
        return out;
    }
    fs::path dir;
};

} // namespace

// Curve k is the k-th largest value, not the k-th typed: every row and curve says
// which value it is, of which kind, as typed and as computed.
TEST(ScriptOutputCurves, EveryRowAndCurveNamesWhatItIsComputedFor) {
    // The expected curves stand in the order of k. For "30,60" curve 1 is the one for 60. A single
    // current given to regul yields four curves, the typed one first and then three that the
    // program adds.
    struct Case {
        std::vector<std::string> args;
        // Per curve: given, given_value, given_unit, and the typed text ("" for none).
        std::vector<std::vector<std::string>> curves;
    } cases[] = {
        {{"energy", "--mode", "0", "--given", "angle", "--values", "30,60", "--points", "4"},
         {{"angle", "60", "deg", "60"}, {"angle", "30", "deg", "30"}}},
        {{"out", "--given", "voltage", "--values", "-30,100.5", "--points", "4"},
         {{"voltage", "100.5", "V", "100.5"}, {"voltage", "-30", "V", "-30"}}},
        {{"energy", "--mode", "2", "--current", "600.0"}, {{"current", "600", "A", "600.0"}}},
        {{"regul", "--current", "5"},
         {{"load_current", "5", "A", "5"},
          {"boundary_current", "19.687504361033287", "A", ""},
          {"steady_current", "592", "A", ""},
          {"overload_current", "1480", "A", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--format=csv");
        const auto r = runTolv(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = linesOf(r.out);
        // The row loop can judge only rows that are there. Collecting the curve numbers shows
        // whether a curve is missing altogether.
        std::set<std::string> seen;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto f = fieldsOf(lines[i]);
            // The k column counts from 1, so k = 1 is c.curves[0]. The upper bound is asserted
            // first because the next lines index with it.
            const std::size_t k = std::stoul(f[0]);
            ASSERT_LE(k, c.curves.size()) << lines[i];
            const auto& want = c.curves[k - 1];
            // Compared as text, so the number format counts too: the typed "600.0" must appear in
            // the CSV as "600".
            EXPECT_EQ((std::vector<std::string>{f[1], f[2], f[3]}),
                      (std::vector<std::string>{want[0], want[1], want[2]}))
                << lines[i];
            seen.insert(f[0]);
        }
        EXPECT_EQ(seen.size(), c.curves.size()) << c.args[0];

        // Uses the case's own arguments, not the copy above that already asks for CSV.
        const Json j = jsonOf(c.args);
        ASSERT_EQ(j["curves"].size(), c.curves.size());
        for (std::size_t k = 0; k < c.curves.size(); ++k) {
            const Json& g = j["curves"][k]["given"];
            EXPECT_EQ(g["kind"], c.curves[k][0]);
            // Both sides are doubles read from decimal text, so exact equality is meant here, with
            // no tolerance.
            EXPECT_EQ(g["value"].get<double>(), std::strtod(c.curves[k][1].c_str(), nullptr));
            EXPECT_EQ(g["unit"], c.curves[k][2]);
            // A curve the program added has no typed text. The member must then be absent, not an
            // empty string.
            if (c.curves[k][3].empty()) {
                EXPECT_FALSE(g.contains("typed"));
            } else {
                EXPECT_EQ(g["typed"], c.curves[k][3]);
            }
        }
    }
}

TEST(ScriptOutputCurves, AnAngleComputedElsewhereSaysSo) {
    const Json j = jsonOf({"out", "--given", "angle", "--values", "0,30", "--points", "4"});
    // The values are sorted from the largest, so of "0,30" the zero is the second curve, at index
    // 1.
    const Json& atZero = j["curves"][1]["given"];
    EXPECT_EQ(atZero["value"], 0.0);
    // `value` keeps what was asked for, while `used` and the curve's alpha carry the angle really
    // computed. A script that compares the two sees the shift without reading the note.
    EXPECT_EQ(atZero["used"], 0.001);
    EXPECT_EQ(j["curves"][1]["alpha"], 0.001);
    EXPECT_NE(atZero["note"].get<std::string>().find("0.001"), std::string::npos);
    // `used` is present on an unshifted curve as well; only the note is tied to a difference.
    EXPECT_FALSE(j["curves"][0]["given"].contains("note"));
    EXPECT_EQ(j["curves"][0]["given"]["used"], 30.0);
}

// --columns described keeps the header of the result arrays' names byte for byte;
// the default names them with their units. Neither shrinks when curves give no rows.
TEST(ScriptOutputColumns, HeadersOfEveryRunInBothNamings) {
    // Each run is checked in both namings. They differ in length as well as in names: for `out`
    // the described header has 6 columns and the one with units has 10, because the latter adds
    // the given value and the curve's angle.
    struct Case {
        std::vector<std::string> args;
        const char* described;
        const char* units;
    } cases[] = {
        {{"out", "--given", "angle", "--values", "30"},
         "k,It_,Upr,Udv,Uogr,am_",
         "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,U_limit_V,"
         "alpha_max_deg"},
        {{"energy", "--mode", "0", "--given", "voltage", "--values", "30"},
         "k,It_,Upr,Udv,KPD",
         "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,efficiency"},
        {{"energy", "--mode", "1", "--given", "angle", "--values", "30"},
         "k,It_,Upr,Udv,KPD,CosFi,Vu,Xi,Gam",
         "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,efficiency,"
         "cos_phi,nu,chi,gamma_deg"},
        {{"energy", "--mode", "2", "--current", "600"},
         "k,Alfa_,Udv,KPD,CosFi,Vu,Xi,Gam",
         "k,given,given_value,given_unit,alpha_deg,U_motor_V,efficiency,cos_phi,nu,chi,gamma_deg"},
        {{"regul", "--current", "5"},
         "k,Alfa_,Upr,Udv",
         "k,given,given_value,given_unit,alpha_deg,U_conv_V,U_motor_V"},
        {{"regul", "--current", "5", "--against", "voltage"},
         "k,Alfa_,Upr,Udv,Uynp",
         "k,given,given_value,given_unit,alpha_deg,U_conv_V,U_motor_V,U_control_V"},
        // Every curve skipped (Igr at or below 0.01 A): the header stays whole.
        {{"energy", "--mode", "0", "--given", "angle", "--values", "0,30", "--set", "Lp=9",
          "--points", "4"},
         "k,It_,Upr,Udv,KPD",
         "k,given,given_value,given_unit,curve_alpha_deg,I_A,U_conv_V,U_motor_V,efficiency"},
    };
    for (const Case& c : cases) {
        for (const char* naming : {"described", "units"}) {
            // A fresh copy for each naming, so that --columns is not given twice.
            std::vector<std::string> args = c.args;
            args.push_back("--format=csv");
            args.push_back(std::string("--columns=") + naming);
            const auto r = runTolv(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const auto lines = linesOf(r.out);
            ASSERT_FALSE(lines.empty());
            const std::string header = naming[0] == 'd' ? c.described : c.units;
            EXPECT_EQ(lines[0], header);
            // When every curve was skipped there is only the header line and this loop has nothing
            // to check. Otherwise each row must have as many fields as the header of its naming.
            for (std::size_t i = 1; i < lines.size(); ++i)
                ASSERT_EQ(fieldsOf(lines[i]).size(), fieldsOf(header).size()) << lines[i];
        }
    }
}

// Every number of a CSV is the shortest text that reads back as the double, the
// very double the JSON answer carries.
TEST(ScriptOutputNumbers, CsvNumbersAreShortestAndMatchTheJson) {
    const std::vector<std::string> args{"energy",   "--mode", "1",        "--given", "voltage",
                                        "--values", "47.31",  "--points", "6"};
    std::vector<std::string> csvArgs = args;
    csvArgs.push_back("--format=csv");
    const auto lines = linesOf(runTolv(csvArgs).out);
    const Json j = jsonOf(args);
    const Json& p = j["curves"][0]["points"];
    // The JSON arrays in the order of CSV columns 5 to 12. Column 4, the curve's angle, has no
    // array among them.
    const char* names[] = {"It_", "Upr", "Udv", "KPD", "CosFi", "Vu", "Xi", "Gam"};
    // One voltage gives one curve, so the file is the header and one row per point.
    ASSERT_EQ(lines.size(), 1 + p["It_"].size());
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const auto f = fieldsOf(lines[row]);
        ASSERT_EQ(f.size(), 13u);
        // Starts after k and the three given columns. The curve's angle in column 4 is checked for
        // its shortest form only; from column 5 on the value is also compared with the JSON.
        for (std::size_t col = 4; col < f.size(); ++col) {
            const double v = std::strtod(f[col].c_str(), nullptr);
            char buf[64];
            // to_chars without a precision writes the shortest text that reads back as the same
            // double. A field "0.50" would read as 0.5, be written as "0.5" and fail the
            // comparison.
            const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
            EXPECT_EQ(f[col], std::string(buf, end)) << lines[row];
            if (col >= 5) {
                // Row 0 is the header, so CSV row 1 matches point 0, and column 5 matches
                // names[0], "It_".
                EXPECT_EQ(v, p[names[col - 5]][row - 1].get<double>()) << lines[row];
            }
        }
    }
}

// A value longer than the dialog's input line is read in full and computed as
// given, on the command line and in a batch, as a text or a JSON number.
TEST(ScriptOutputNumbers, LongValuesAreTakenAsGiven) {
    const Json set = jsonOf({"factors", "--set", "Lp=0.00062351", "--set", "Xa=0.012100000001"});
    EXPECT_EQ(set["params"]["Lp"].get<double>(), 0.00062351);
    EXPECT_EQ(set["params"]["Xa"].get<double>(), 0.012100000001);
    const Json values = jsonOf({"out", "--given", "angle", "--values", "30.0000001,12.3456789"});
    EXPECT_EQ(values["given"], Json::array({30.0000001, 12.3456789}));
    // The number goes into `given` as a double, and the text stays beside the curve in `typed`,
    // digit for digit.
    EXPECT_EQ(values["curves"][0]["given"]["typed"], "30.0000001");
    const Json current = jsonOf({"regul", "--current", "5.00000001"});
    EXPECT_EQ(current["curves"][0]["Id"].get<double>(), 5.00000001);
    // Inside the range as written, not as cut: just above the bound is refused.
    const auto beyond = runTolv({"factors", "--set", "Lp=9.99990001"});
    // Cut to six characters the value would be 9.9999, the bound itself, and would be accepted.
    // The refusal shows that all digits reach the check, and the message repeats them.
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("Lp = 9.99990001: must lie between 0 and 9.9999"), std::string::npos)
        << beyond.err;
}

TEST_F(ScriptOutput, BatchTakesLongNumbersAndKeepsItsAnswerToTheFields) {
    // One request per line. The stream is a temporary that is destroyed at the end of this
    // statement, which flushes and closes the file before the batch reads it.
    std::ofstream(at("requests")) << R"({"run":"factors","set":{"Lp":0.00062351}})"
                                     "\n"
                                  << R"({"run":"factors","set":{"Lp":"0.00062351"}})"
                                     "\n"
                                  << R"({"run":"out","given":"angle","values":[30],"points":4,)"
                                     R"("fields":["points"]})"
                                     "\n"
                                  << R"({"run":"out","given":"angle","values":[30],"points":4,)"
                                     R"("fields":"points,curves,units"})"
                                     "\n"
                                  << R"({"run":"out","given":"angle","fields":["colour"]})"
                                     "\n";
    const auto answers = linesOf(shell("tolv batch requests"));
    // Five answers for five requests: the last one is refused, yet it still gets its line, with an
    // `error` member.
    ASSERT_EQ(answers.size(), 5u);
    // The same number once as a JSON number and once as a string must give the same double.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Json::parse(answers[i])["params"]["Lp"].get<double>(), 0.00062351);
    // With "points" alone the curves remain, since the points live inside them, and so does each
    // curve's `given`, without which the points could not be told apart.
    const Json lean = Json::parse(answers[2]);
    for (const char* gone : {"params", "factors", "given", "HowPoints", "units"})
        EXPECT_FALSE(lean.contains(gone)) << gone;
    const Json& curve = lean["curves"][0];
    EXPECT_TRUE(curve.contains("points"));
    EXPECT_TRUE(curve.contains("given"));
    for (const char* gone : {"Igr", "caption", "rows"}) EXPECT_FALSE(curve.contains(gone)) << gone;
    // The same request on the command line without `fields` serves as the measure: the reduced
    // answer must take less than a third of its size.
    EXPECT_LT(answers[2].size() * 3, runTolv({"out", "--given", "angle", "--values", "30",
                                              "--points", "4", "--format", "json"})
                                         .out.size());
    // The fields may also come as one text with commas. "curves" brings back values such as Igr,
    // and `units` covers only names that this answer can contain.
    const Json withValues = Json::parse(answers[3]);
    EXPECT_TRUE(withValues["curves"][0].contains("Igr"));
    EXPECT_EQ(withValues["units"]["Igr"], "A");
    EXPECT_EQ(withValues["units"]["It_"], "A");
    EXPECT_FALSE(withValues["units"].contains("Lp")); // no params asked for
    EXPECT_NE(Json::parse(answers[4])["error"].get<std::string>().find("\"colour\" is not one of"),
              std::string::npos);
}

// Today's JSON members stay where stored scripts find them; the new ones come beside.
TEST(ScriptOutputJson, DescribedMembersStayAndUnitsAndWordsAreAdded) {
    const Json j = jsonOf({"regul", "--current", "5", "--circuit", "zero", "--shape", "saw"});
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // Compared as a list, so a member that moves fails the test just as one that disappears does.
    EXPECT_EQ(keys, (std::vector<std::string>{"run", "params", "TypeCirCuit", "TypeBasicVoltage",
                                              "circuit", "shape", "factors", "outcome", "curves",
                                              "units"}));
    // The numeric code stays next to the new word for the same setting, so either may be read.
    EXPECT_EQ(j["TypeCirCuit"], 1);
    EXPECT_EQ(j["circuit"], "zero");
    EXPECT_EQ(j["shape"], "saw");
    std::vector<std::string> curveKeys;
    for (auto it = j["curves"][0].begin(); it != j["curves"][0].end(); ++it)
        curveKeys.push_back(it.key());
    EXPECT_EQ(curveKeys,
              (std::vector<std::string>{"k", "outcome", "Id", "Amax_", "Alfat", "tmax", "points",
                                        "warnings", "caption", "rows", "given"}));
    // A selection, not the full table. Ktr has an empty unit: a quantity without a unit is still
    // listed, with "" as its text.
    const std::map<std::string, std::string> units = {
        {"U1", "V"},      {"Lp", "H"},      {"Ktr", ""},  {"D2", "deg"}, {"Id", "A"},
        {"Amax_", "deg"}, {"Alfa_", "deg"}, {"Upr", "V"}, {"Udv", "V"},  {"Pxx", "W"}};
    for (const auto& [name, unit] : units) EXPECT_EQ(j["units"][name], unit) << name;
}

// A misplaced or unknown option is an error, not something to pass over: the exit code is 2 and
// standard output stays empty. In "points,colour" one unknown name is enough to refuse the whole
// list.
TEST(ScriptOutputJson, FieldsAndColumnsOnlyWhereTheyApply) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"out", "--given", "angle", "--fields", "points"}, "--fields applies to --format json"},
        {{"out", "--given", "angle", "--format", "json", "--columns", "described"},
         "--columns applies to --format csv"},
        {{"factors", "--format", "json", "--fields", "points,colour"}, "\"colour\" is not one of"},
        {{"factors", "--columns", "described"}, "--columns"},
    };
    for (const Case& c : cases) {
        const auto r = runTolv(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Asking for one member leaves exactly that one; even `run` is dropped.
    const Json lean = jsonOf({"factors", "--fields", "factors"});
    EXPECT_EQ(lean.size(), 1u);
    EXPECT_EQ(lean["factors"].size(), 27u);
}

// The list of parameters is the parameter table's: each name is taken by --set,
// its bounds are those --set checks, and its default is the built-in set's.
TEST(ScriptOutputParams, TheListIsWhatSetChecks) {
    const auto r = runTolv({"params", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json list = Json::parse(r.out);
    // No --set here, so these parameters are the built-in values that each listed default is
    // compared with.
    const Json defaults = jsonOf({"factors"})["params"];
    const Json units = jsonOf({"factors", "--fields", "units,params"})["units"];
    ASSERT_EQ(list.size(), 16u);
    std::vector<std::string> names;
    for (const Json& p : list) {
        const std::string name = p["name"];
        names.push_back(name);
        EXPECT_EQ(p["default"], defaults[name]) << name;
        EXPECT_EQ(p["unit"], units[name]) << name;
        EXPECT_FALSE(p["symbol"].get<std::string>().empty()) << name;
        EXPECT_FALSE(p["meaning"].get<std::string>().empty()) << name;
        EXPECT_FALSE(p["meaning_ru"].get<std::string>().empty()) << name;
        // Steps just over the upper bound: a maximum of 9.9999 gives 10.0009. Nine significant
        // digits keep the added 0.001 visible for larger bounds too, where %g with its six would
        // round 1000.001 back to 1000.
        char above[64];
        std::snprintf(above, sizeof above, "%.9g", p["max"].get<double>() + 1e-3);
        const auto refused = runTolv({"factors", "--set", name + "=" + above});
        EXPECT_EQ(refused.exitCode, 2) << name;
        EXPECT_NE(refused.err.find("must lie between"), std::string::npos) << refused.err;
    }
    std::vector<std::string> keys;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) keys.push_back(it.key());
    // The order must agree as well as the names, which also gives the fixed indexes below their
    // meaning.
    EXPECT_EQ(names, keys);
    EXPECT_EQ(list[7]["symbol"], "δ");
    EXPECT_EQ(list[10]["symbol"], "Lя");

    const auto csv = linesOf(runTolv({"params", "--format", "csv"}).out);
    // Sixteen parameters and a header line. Because of the header, csv[9] is the entry at list[8];
    // the plain table is shifted by one in the same way.
    ASSERT_EQ(csv.size(), 17u);
    EXPECT_EQ(csv[0], "name,symbol,meaning,meaning_ru,unit,min,max,default");
    EXPECT_EQ(csv[9].substr(0, 6), "Lp,Lp,");
    const auto table = linesOf(runTolv({"params"}).out);
    ASSERT_EQ(table.size(), 17u);
    EXPECT_EQ(table[13].substr(0, 4), "Ip  ");
}

// "-" is standard input for --data and standard output for save; the names of the
// process's own streams are explained, not taken for links that lead nowhere.
TEST_F(ScriptOutput, DataFilesThroughTheStandardStreams) {
    int code = 0;
    const std::string piped = shell(
        "tolv save - --set U1=230 --circuit zero | tolv factors --data - --format json", &code);
    // The status is that of `factors`, the last stage. A failed `save` would show through what
    // `factors` makes of its input.
    EXPECT_EQ(code, 0) << slurp(at("err"));
    const Json j = Json::parse(piped);
    EXPECT_EQ(j["params"]["U1"], 230.0);
    EXPECT_EQ(j["circuit"], "zero");

    shell("tolv save saved.dat --set U1=230 --circuit zero", &code);
    ASSERT_EQ(code, 0);
    // Both ways of saving must give the same bytes. slurp reads in binary mode, so line ends are
    // compared too.
    EXPECT_EQ(shell("tolv save - --set U1=230 --circuit zero"), slurp(at("saved.dat")));
    // Had "-" been taken as an ordinary name, a file called so would now lie in the scratch
    // folder.
    EXPECT_FALSE(fs::exists(at("-")));

    shell("echo 'not a data file' | tolv factors --data -", &code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(slurp(at("err")).find("standard input: "), std::string::npos) << slurp(at("err"));

    // Here `code` would be the status of cat, so the test relies on the empty output and on the
    // advice written to standard error.
    for (const char* stream : {"/dev/stdout", "/dev/fd/1"}) {
        const std::string out = shell(std::string("tolv save ") + stream + " | cat", &code);
        EXPECT_EQ(out, "");
        EXPECT_NE(slurp(at("err")).find("tolv save -"), std::string::npos) << slurp(at("err"));
    }

    std::ofstream(at("requests")) << R"({"run":"factors","data":"-"})"
                                     "\n";
    const Json refused = Json::parse(shell("tolv batch requests"));
    EXPECT_NE(refused["error"].get<std::string>().find("--data -"), std::string::npos);
}

// A value a data file's 7 characters cannot hold is refused by its name; one that
// a shorter text gives exactly is written as that text.
TEST_F(ScriptOutput, SaveFitsValuesIntoTheFileOrRefusesThem) {
    int code = 0;
    shell("tolv save a.dat --set Lp=0.00062351", &code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(slurp(at("err")).find("Lp = \"0.00062351\""), std::string::npos) << slurp(at("err"));
    // The refusal must leave no file behind, not even an empty or partial one.
    EXPECT_FALSE(fs::exists(at("a.dat")));

    // Both texts are nine characters long, but their values fit once the plus sign and the
    // trailing zeros are gone: "0.0023" and "220".
    shell("tolv save b.dat --set Lp=0.0023000 --set U1=+220.0000", &code);
    ASSERT_EQ(code, 0) << slurp(at("err"));
    const auto lines = linesOf(slurp(at("b.dat")));
    // The file's lines end in CR LF. linesOf removes only the LF, so the CR is part of the
    // expected text.
    EXPECT_EQ(lines[2], "220\r");
    EXPECT_EQ(lines[12], "0.0023\r");
    const Json back = Json::parse(shell("tolv factors --data b.dat --format json"));
    EXPECT_EQ(back["params"]["Lp"], 0.0023);
}
