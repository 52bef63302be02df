#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace veltor::cli {
namespace {

struct CommandRun {
    int status = 0;
    std::string out, err;
};

CommandRun Medium(std::vector<std::string_view> args, const GasMethodLookup& methods = &GasMethodFor) {
    std::ostringstream out, err;
    CommandRun r;
    r.status = RunMedium(args, out, err, methods);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(MediumCommand, PrintsOneLinePerFieldAtNinesSignificantDigits) {
    const CommandRun r = Medium({"--code", "9", "--p", "100", "--t", "230"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "medium.name=азот\n"
              "medium.rho_st=1.16454995\n"
              "medium.r_gas=295.51001\n"
              "medium.k_adiabatic=1.40100002\n"
              "state.composition_sum=0\n"
              "state.k_ratio=0.998709977\n"
              "state.rho=0\n"
              "state.k_adiabatic=0\n"
              "state.mu=1.44630003e-05\n"
              "state.sound_speed=0\n"
              "state.k_ratio_copy=0.998709977\n");
}

TEST(MediumCommand, DecimalSeparatorAndJson) {
    const CommandRun text = Medium({"--code", "9", "--p", "2000", "--t", "230", "--decimal-separator", ","});
    EXPECT_NE(text.out.find("state.k_ratio=0,976811"), std::string::npos) << text.out;

    // JSON keeps the point whatever the separator, so that the object stays valid.
    const CommandRun json = Medium({"--json", "--code", "9", "--p", "100,0", "--t", "230", "--decimal-separator", ","});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out,
              "{\"medium.name\": \"азот\", \"medium.rho_st\": 1.16454995, \"medium.r_gas\": 295.51001, "
              "\"medium.k_adiabatic\": 1.40100002, \"state.composition_sum\": 0, \"state.k_ratio\": 0.998709977, "
              "\"state.rho\": 0, \"state.k_adiabatic\": 0, \"state.mu\": 1.44630003e-05, \"state.sound_speed\": 0, "
              "\"state.k_ratio_copy\": 0.998709977}\n");
}

TEST(MediumCommand, UncomputableKPrintsTheStateAndWarns) {
    const CommandRun r = Medium({"--code", "21", "--p", "100", "--t", "293.15", "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Внимание! Не удается рассчитать коэффициент сжимаемости.\n");
    EXPECT_NE(r.out.find("\"state.k_ratio\": -1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"state.mu\": null"), std::string::npos) << r.out;
}

// A method that records the inputs it was given and has a routine of its own.
class RecordingMethod final : public GasMethod {
public:
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        seen = inputs;
        record.name = "газ";
        record.rho_st = 0.7f;
        record.r_gas = 494.0f;
        record.k_adiabatic = 1.3f;
        return {1.0};
    }
    GasNode Node(const MediumInputs&, const GasSetup&, float, float) const override { return {0.95f, 1.1e-5f}; }
    std::optional<MediumState> StateAt(const MediumInputs&, float p_kpa, float) const override {
        MediumState s;
        s.k_ratio = p_kpa == kStandardPressureKpa ? 0.998 : 0.94;
        s.rho = 4.25f;
        s.mu = 1.2e-5f;
        s.sound_speed = 410.0f;
        return s;
    }
    mutable MediumInputs seen;
};

TEST(MediumCommand, GasDataReachTheMethodAndDirectAddsItsState) {
    RecordingMethod method;
    const GasMethodLookup lookup = [&](MediumCode) -> const GasMethod* { return &method; };

    CommandRun r = Medium({"--code", "2", "--p", "500", "--t", "280", "--rho-st", "0.6833", "--n2", "1.5", "--co2", "0.25"},
                   lookup);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(method.seen.medium_code, 2);
    EXPECT_EQ(method.seen.gas_density_st, 0.6833f);
    EXPECT_EQ(method.seen.gas_composition[0], 1.5f);   // N2
    EXPECT_EQ(method.seen.gas_composition[1], 0.25f);  // CO2
    EXPECT_EQ(method.seen.grid_t, (std::array<float, 6>{278, 279, 280, 281, 282, 283}));
    EXPECT_EQ(method.seen.grid_p, (std::array<float, 6>{498, 499, 500, 501, 502, 503}));
    EXPECT_EQ(r.out.find("direct."), std::string::npos);

    r = Medium({"--code", "5", "--p", "500", "--t", "280", "--composition", "0=90.5,3=9.5,23=0", "--basis", "2",
                "--direct"},
               lookup);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(method.seen.composition_basis, 2);
    EXPECT_EQ(method.seen.gas_composition[0], 90.5f);
    EXPECT_EQ(method.seen.gas_composition[3], 9.5f);
    EXPECT_NE(r.out.find("state.k_ratio=0.94\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state.k_ratio_copy=0.941883768\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ndirect.k_ratio=0.94\ndirect.rho=4.25\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ndirect.sound_speed=410\ndirect.k_ratio_copy=0\n"), std::string::npos) << r.out;
}

TEST(MediumCommand, DirectValuesOfTheBuiltInNaturalGasMethods) {
    // NX19 mod. gives its compressibility value; the other methods their full state at the point.
    CommandRun r = Medium({"--code", "1", "--p", "101.325", "--t", "293.15", "--rho-st", "0.68", "--direct"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("state.k_ratio=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ndirect.z=0.99"), std::string::npos) << r.out;

    r = Medium({"--code", "5", "--p", "5000", "--t", "283.15", "--composition", "3=100", "--basis", "2", "--direct"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\ndirect.k_ratio=0.8"), std::string::npos) << r.out;  // Z of methane there is about 0.88
}

TEST(MediumCommand, BadArgumentsGiveOneLineAndStatusTwo) {
    const GasMethodLookup none = [](MediumCode) -> const GasMethod* { return nullptr; };
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--p", "100", "--t", "230"}, "missing --code"},
        {{"--code", "0", "--p", "100", "--t", "230"}, "unknown medium code '0'"},
        {{"--code", "22", "--p", "100", "--t", "230"}, "unknown medium code '22'"},
        {{"--code", "x9", "--p", "100", "--t", "230"}, "unknown medium code 'x9'"},
        {{"--code", "9", "--t", "230"}, "missing --p"},
        {{"--code", "9", "--p", "100"}, "missing --t"},
        {{"--code", "9", "--p", "1e", "--t", "230"}, "value of --p is not a number: '1e'"},
        {{"--code", "9", "--p", "100", "--t", "230K"}, "value of --t is not a number: '230K'"},
        {{"--code", "9", "--p", "-5", "--t", "230"}, "must be above zero"},
        {{"--code", "9", "--p", "100", "--t"}, "option --t needs a value"},
        {{"--code", "9", "--p", "100", "--t", "230", "--p", "200"}, "option --p is given twice"},
        {{"--code", "9", "--p", "100", "--t", "230", "--fast"}, "unknown option '--fast'"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "24=1"}, "composition index 24 is out of range"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2,,"}, "composition item '' is not"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2,1=3"}, "index 1 is given twice"},
        {{"--code", "5", "--p", "100", "--t", "230"}, "medium code 5 needs --composition"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2", "--basis", "3"}, "--basis takes 0, 1 or 2"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "3=100", "--basis", "1"}, "not the mass basis"},
        {{"--code", "9", "--p", "100", "--t", "230", "--composition", "0=100"}, "medium code 9 takes no --composition"},
        {{"--code", "2", "--p", "100", "--t", "230", "--rho-st", "0.7", "--composition", "0=1"}, "takes no --composition"},
        {{"--code", "9", "--p", "100", "--t", "230", "--n2", "1"}, "medium code 9 takes no --rho-st, --n2 or --co2"},
        {{"--code", "1", "--p", "100", "--t", "230"}, "medium code 1 needs --rho-st"},
        {{"--code", "9", "--p", "100", "--t", "230", "--decimal-separator", "::"}, "needs one character"},
        {{"--code", "1", "--p", "100", "--t", "230", "--rho-st", "0.7"}, "method of medium code 1 is not available"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Medium(c.args, none);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_EQ(r.err.rfind("veltor-calc medium: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

}  // namespace
}  // namespace veltor::cli
