/*
 * These tests drive the `medium` subcommand through RunMedium and capture its status, stdout and
 * stderr in a CommandRun. The GasMethodLookup argument lets a test substitute RecordingMethod, to
 * see what inputs reach a method, or a lookup returning none, to show that bad arguments are
 * refused first. Output is one key=value line per field or a single JSON object. Status 0 means
 * computed, possibly with an out-of-range warning; 1 means a state that could not be computed or
 * lies outside the table's phase; 2 means an argument error given as one stderr line. One test
 * recomputes the working values through SelectMedium and EvaluateMediumAt to tie the printed
 * numbers to the flow conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "medium/medium_service.h"

namespace veltor::cli {
namespace {

struct CommandRun {
    int status = 0;
    std::string out, err;
};

// Fresh streams on every call, so output from one run never carries into the next. The default
// lookup is GasMethodFor, the methods the program itself has.
CommandRun Medium(std::vector<std::string_view> args, const GasMethodLookup& methods = &GasMethodFor) {
    std::ostringstream out, err;
    CommandRun r;
    r.status = RunMedium(args, out, err, methods);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Nine significant digits are enough to round-trip any float, hence values such as 1.16454995.
// Zeros for state.rho, state.k_adiabatic and state.sound_speed are fields these tables leave
// unset.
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
              "state.k_ratio_copy=0.998709977\n"
              "state.outside_range=0\n"
              "work.rho=1.46677732\n"
              "work.sound_speed=309.255402\n");
}

TEST(MediumCommand, DecimalSeparatorAndJson) {
    // At 2000 kPa with "," as separator, the text output writes k_ratio with a comma.
    const CommandRun text = Medium({"--code", "9", "--p", "2000", "--t", "230", "--decimal-separator", ","});
    EXPECT_NE(text.out.find("state.k_ratio=0,976811"), std::string::npos) << text.out;

    // JSON keeps the point whatever the separator, so that the object stays valid.
    const CommandRun json = Medium({"--json", "--code", "9", "--p", "100,0", "--t", "230", "--decimal-separator", ","});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out,
              "{\"medium.name\": \"азот\", \"medium.rho_st\": 1.16454995, \"medium.r_gas\": 295.51001, "
              "\"medium.k_adiabatic\": 1.40100002, \"state.composition_sum\": 0, \"state.k_ratio\": 0.998709977, "
              "\"state.rho\": 0, \"state.k_adiabatic\": 0, \"state.mu\": 1.44630003e-05, \"state.sound_speed\": 0, "
              "\"state.k_ratio_copy\": 0.998709977, \"state.outside_range\": 0, \"work.rho\": 1.46677732, "
              "\"work.sound_speed\": 309.255402}\n");
}

TEST(MediumCommand, UncomputableKPrintsTheStateAndWarns) {
    // K cannot be computed here, yet the state is still printed. Status 1, the warning on stderr,
    // k_ratio as -1 and mu as JSON null.
    const CommandRun r = Medium({"--code", "21", "--p", "100", "--t", "293.15", "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Внимание! Не удается рассчитать коэффициент сжимаемости.\n");
    EXPECT_NE(r.out.find("\"state.k_ratio\": -1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"state.mu\": null"), std::string::npos) << r.out;
}

// The first occurrence of "key=" anywhere in the output is taken. stod reads the number and stops
// at the newline. A missing key gives NaN, which fails any EXPECT_NEAR.
double Field(const std::string& out, const std::string& key) {
    const std::size_t at = out.find(key + "=");
    return at == std::string::npos ? std::nan("") : std::stod(out.substr(at + key.size() + 1));
}

// Working densities by the reference formulations: liquid water by IAPWS-IF97 (998.21 kg/m3 at
// 0.101325 MPa, 20 °C, compressed by 0.459 1/GPa to 998.39 kg/m3 at 0.5 MPa), argon by GERG-2008
// (45.61 kg/m3 at 2 MPa, 220 K).
TEST(MediumCommand, WorkingDensitiesAgreeWithTheReferenceFormulations) {
    // Water at 500 kPa and 293.15 K must match its reference density within 0.5 kg/m3.
    const CommandRun water = Medium({"--code", "20", "--p", "500", "--t", "293.15"});
    EXPECT_EQ(water.status, 0) << water.err;
    EXPECT_NEAR(Field(water.out, "work.rho"), 998.39, 0.5) << water.out;
    // Argon at 2000 kPa and 220 K must match within 0.1 kg/m3.
    const CommandRun argon = Medium({"--code", "11", "--p", "2000", "--t", "220"});
    EXPECT_EQ(argon.status, 0) << argon.err;
    EXPECT_NEAR(Field(argon.out, "work.rho"), 45.61, 0.1) << argon.out;
}

// A gas at or above its saturation pressure and water at or below it have no state of the table's
// phase: the reason is said with the separator of the command, and nothing is converted.
TEST(MediumCommand, APointOutsideTheTablesPhaseIsRefusedWithTheReason) {
    // 243.15 K is -30 °C, and 1500 kPa is above the 1,43 MPa at which carbon dioxide condenses
    // there. The run gives status 1, the reason in the command's comma, and work.rho printed as
    // nan.
    const CommandRun gas = Medium({"--code", "10", "--p", "1500", "--t", "243.15", "--decimal-separator", ","});
    EXPECT_EQ(gas.status, 1);
    EXPECT_EQ(gas.err,
              "Внимание! При T = -30 °C углекислый газ конденсируется при P ≥ 1,43 МПа; расчет для газа невозможен.\n");
    EXPECT_NE(gas.out.find("work.rho=nan"), std::string::npos) << gas.out;
    // 100 kPa and 373.15 K lie past the 99.6 °C boiling point, so the liquid is refused. With no
    // separator given, the message uses a point.
    const CommandRun water = Medium({"--code", "20", "--p", "100", "--t", "373.15"});
    EXPECT_EQ(water.status, 1);
    EXPECT_EQ(water.err, "Внимание! При P = 0.1 МПа вода кипит при T ≥ 99.6 °C; расчет для жидкости невозможен.\n");
    // Steam below its saturation pressure is wet steam: computed.
    EXPECT_EQ(Medium({"--code", "12", "--p", "1700", "--t", "413.15"}).status, 0);
}

// A method that records the inputs it was given and has a routine of its own.
class RecordingMethod final : public GasMethod {
public:
    // The method records a copy of the inputs it is handed and fills the medium record with fixed
    // values. The test then reads them from seen.
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        seen = inputs;
        record.name = "газ";
        record.rho_st = 0.7f;
        record.r_gas = 494.0f;
        record.k_adiabatic = 1.3f;
        return {1.0};
    }
    GasNode Node(const MediumInputs&, const GasSetup&, float, float) const override { return {0.95f, 1.1e-5f}; }
    // K is 0.998 at the standard pressure and 0.94 anywhere else, so the point's value can be told
    // from the standard one. The printed k_ratio_copy of 0.941883768 is 0.94 / 0.998.
    std::optional<MediumState> StateAt(const MediumInputs&, float p_kpa, float) const override {
        MediumState s;
        s.k_ratio = p_kpa == kStandardPressureKpa ? 0.998 : 0.94;
        s.rho = 4.25f;
        s.mu = 1.2e-5f;
        s.sound_speed = 410.0f;
        return s;
    }
    // mutable because Setup is const but must still store the inputs.
    mutable MediumInputs seen;
};

// The grid spans six points from two below to three above the given value, in steps of 1. The
// temperature 280 gives 278..283. --n2 lands in composition slot 0 and --co2 in slot 1. Without
// --direct, no direct. lines are printed.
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

    // Components given as index=value, and an explicit zero ("23=0") is accepted. --direct adds
    // the method's raw state at the point. Its k_ratio_copy is 0 because StateAt never sets it.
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

// A component named by its formula reaches the method at its place in the method's own order: for
// ГОСТ 30319.3 nitrogen 0, carbon dioxide 1, methane 3, ethane 4, hydrogen 2 (the order of
// AGA8-92DC's components as the method takes them).
TEST(MediumCommand, ComponentsByFormulaReachTheMethodInItsOrder) {
    // Formulas are placed by the method's component order, not by their order on the command line.
    // CH4, listed first, lands in slot 3.
    RecordingMethod method;
    const GasMethodLookup lookup = [&](MediumCode) -> const GasMethod* { return &method; };
    const CommandRun r = Medium({"--code", "5", "--p", "5000", "--t", "283.15", "--composition",
                                 "CH4=94.5,N2=1.8,CO2=0.45,C2H6=1.25,H2=2", "--basis", "2"},
                                lookup);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(method.seen.composition_basis, 2);
    EXPECT_EQ(method.seen.gas_composition[0], 1.8f);
    EXPECT_EQ(method.seen.gas_composition[1], 0.45f);
    EXPECT_EQ(method.seen.gas_composition[2], 2.0f);
    EXPECT_EQ(method.seen.gas_composition[3], 94.5f);
    EXPECT_EQ(method.seen.gas_composition[4], 1.25f);
}

TEST(MediumCommand, DirectValuesOfTheBuiltInNaturalGasMethods) {
    // NX19 mod. gives its compressibility value; the other methods their full state at the point.
    CommandRun r = Medium({"--code", "1", "--p", "101.325", "--t", "293.15", "--rho-st", "0.68", "--direct"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("state.k_ratio=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ndirect.z=0.99"), std::string::npos) << r.out;

    // Pure methane at 5000 kPa and 283.15 K on the molar basis 2.
    r = Medium({"--code", "5", "--p", "5000", "--t", "283.15", "--composition", "3=100", "--basis", "2", "--direct"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\ndirect.k_ratio=0.8"), std::string::npos) << r.out;  // Z of methane there is about 0.88
}

// One value of the key=value output.
double Value(const std::string& out, const std::string& key) {
    // The key must follow a newline, so a key that ends a longer key is not matched, and a key on
    // the first line is not found. The +2 skips the newline and the '='.
    const auto at = out.find("\n" + key + "=");
    if (at == std::string::npos) return std::nan("");
    return std::stod(out.substr(at + key.size() + 2));
}

TEST(MediumCommand, CompositionsWithinTheRoundingOfAnAnalysisAreTaken) {
    // Sums of 99.6 and 100.4 % are taken. The argument test below refuses 90 % and 100.6 %.
    for (const char* composition : {"3=99.6", "3=99.6,0=0.8", "3=96.5,0=1.8,1=0.45,4=1.25", "3=100,0=0"}) {
        const CommandRun r = Medium({"--code", "5", "--p", "500", "--t", "280", "--composition", composition});
        EXPECT_EQ(r.status, 0) << composition << ": " << r.err;
    }
}

// The working density and speed of sound the flow conversion takes, read back from the flows it
// gives for a bore of 1 m: a velocity of one speed of sound, and the flow of a dynamic pressure of
// 1 Pa, v = sqrt(2 Pa / rho).
struct ConversionValues {
    double rho = 0.0, sound_speed = 0.0;
};

// A bore d20 of 1 m has an area of π/4 = 0.78539816 m2, so a velocity v gives Q = 3600 × 0.785 × v
// per hour. Code 13 at 1 makes v one speed of sound, so c = Q0 / (3600 A). Code 27 at 1 Pa makes v
// = sqrt(2 / rho), so rho = 2 / v². Nitrogen at 1.4668 kg/m3 gives v ≈ 1.1677 m/s.
ConversionValues ValuesOfTheFlowConversion(MediumCode code, float p_kpa, float t_k, float rho_st) {
    CalcContext ctx;
    ctx.inputs.medium_code = code;
    ctx.inputs.gas_density_st = rho_st;
    // The same six-point grid the command builds: i - 2 runs from -2 to +3 around the point.
    for (std::size_t i = 0; i < kMediumGrid; ++i) {
        ctx.inputs.grid_t[i] = t_k + static_cast<float>(i) - 2.0f;
        ctx.inputs.grid_p[i] = p_kpa + static_cast<float>(i) - 2.0f;
    }
    // The medium is selected on the filled inputs before the controls are set and the point is
    // evaluated.
    SelectMedium(ctx);
    ctx.e_uzv.d20 = 1.0f;
    ctx.e_uzv.kontr_kod[0] = 13;   // a velocity in speeds of sound
    ctx.e_uzv.kontr_zn[0] = 1.0f;
    ctx.e_uzv.kontr_kod[1] = 27;   // a dynamic pressure, Pa
    ctx.e_uzv.kontr_zn[1] = 1.0f;
    EvaluateMediumAt(ctx, p_kpa, t_k, static_cast<std::uint8_t>(code));
    const double area_hour = 3600.0 * 0.78539816;
    const double v = ctx.kontr_q_ru[1] / area_hour;
    return {2.0 / (v * v), ctx.kontr_q_ru[0] / area_hour};
}

TEST(MediumCommand, WorkingValuesAreThoseTheFlowsAreConvertedWith) {
    // Nitrogen from the tables at 100 kPa, 230 K (K = 0.998709977, rho_st = 1.16454995, k = 1.401):
    // rho = rho_st (p / 101.325) (293.15 / T) / K, c = sqrt(k p / (rho K)), as for a gas of that K.
    const CommandRun r = Medium({"--code", "9", "--p", "100", "--t", "230"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The existing formula worked through: 1.16454995 × (100 / 101.325) × (293.15 / 230) ≈
    // 1.46488, and / 0.998709977 ≈ 1.46678. The tolerances are near float precision.
    EXPECT_NEAR(Value(r.out, "work.rho"), 1.46677731, 2e-7);
    EXPECT_NEAR(Value(r.out, "work.sound_speed"), 309.255395, 5e-5);
    EXPECT_EQ(Value(r.out, "state.rho"), 0.0);   // the tables give no state of their own

    struct Case {
        std::vector<std::string_view> args;
        MediumCode code;
        float p_kpa, t_k, rho_st;
    };
    const Case cases[] = {
        {{"--code", "9", "--p", "2000", "--t", "230"}, MediumCode(9), 2000.0f, 230.0f, 0.0f},
        {{"--code", "2", "--p", "500", "--t", "280", "--rho-st", "0.6833"}, kMediumGerg91, 500.0f, 280.0f, 0.6833f},
    };
    for (const Case& c : cases) {
        const CommandRun run = Medium(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        const ConversionValues expected = ValuesOfTheFlowConversion(c.code, c.p_kpa, c.t_k, c.rho_st);
        // The command must agree with the flow conversion to a relative 1e-5 for density and 1e-6
        // for sound speed.
        EXPECT_NEAR(Value(run.out, "work.rho"), expected.rho, 1e-5 * expected.rho) << run.out;
        EXPECT_NEAR(Value(run.out, "work.sound_speed"), expected.sound_speed, 1e-6 * expected.sound_speed) << run.out;
    }
    // ГОСТ 30319.2 gives the speed of sound at the point itself.
    const CommandRun gerg = Medium(cases[1].args);
    // Exact equality: the working speed of sound for this method is the state's own value, not a
    // derived one.
    EXPECT_EQ(Value(gerg.out, "work.sound_speed"), Value(gerg.out, "state.sound_speed"));
}

TEST(MediumCommand, APointOutsideTheMethodsRangeIsPrintedWithAWarning) {
    struct Case {
        std::vector<std::string_view> args;
        bool outside;
    };
    // Bounds are inclusive: 7500 kPa and 350 K lie on the edge and are inside. 8000 kPa, 360 K
    // and, for ГОСТ 30319.3, 240 K are outside.
    const Case cases[] = {
        // ГОСТ 30319.2: 0.1..7.5 MPa, 250..350 K.
        {{"--code", "2", "--p", "7500", "--t", "350", "--rho-st", "0.6833"}, false},
        {{"--code", "2", "--p", "8000", "--t", "300", "--rho-st", "0.6833"}, true},
        {{"--code", "2", "--p", "5000", "--t", "360", "--rho-st", "0.6833"}, true},
        // ГОСТ 30319.3: up to 30 MPa.
        {{"--code", "5", "--p", "20000", "--t", "300", "--composition", "3=100", "--basis", "2"}, false},
        {{"--code", "5", "--p", "5000", "--t", "240", "--composition", "3=100", "--basis", "2"}, true},
        // The tables state no range.
        {{"--code", "9", "--p", "50000", "--t", "1500"}, false},
    };
    for (const Case& c : cases) {
        const CommandRun r = Medium(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Value(r.out, "state.outside_range"), c.outside ? 1.0 : 0.0) << r.out;
        EXPECT_GT(Value(r.out, "state.k_ratio"), 0.0) << r.out;   // the numbers are printed all the same
        if (c.outside) {
            EXPECT_EQ(r.err.rfind("veltor-calc medium: warning: the point", 0), 0u) << r.err;
            // The warning is one line: its first newline is its last character.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
    const CommandRun json = Medium({"--code", "2", "--p", "8000", "--t", "300", "--rho-st", "0.6833", "--json"});
    EXPECT_NE(json.out.find("\"state.outside_range\": 1,"), std::string::npos) << json.out;
    // The warning states the point in kPa and K and the method's range in MPa and K.
    EXPECT_EQ(json.err, "veltor-calc medium: warning: the point (8000 kPa, 300 K) lies outside the range of the method: "
                        "0.1..7.5 MPa, 250..350 K\n");
}

TEST(MediumCommand, BadArgumentsGiveOneLineAndStatusTwo) {
    // No method is available. Every case must therefore be refused while its arguments are
    // checked, before any method would be looked up.
    const GasMethodLookup none = [](MediumCode) -> const GasMethod* { return nullptr; };
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    // The limits are strict: 1000000 kPa and 2000 K are refused, as are 0 K and a negative
    // pressure. A control character in a code is echoed escaped as \x1b. Components may lie within
    // 0..100 % each, and the sum is checked separately. 3=99,0=1.6 reaches 100.6 %.
    const Case cases[] = {
        {{"--p", "100", "--t", "230"}, "--code is required"},
        {{"--code", "0", "--p", "100", "--t", "230"}, "unknown medium code '0'"},
        {{"--code", "22", "--p", "100", "--t", "230"}, "unknown medium code '22'"},
        {{"--code", "x9", "--p", "100", "--t", "230"}, "unknown medium code 'x9'"},
        {{"--code", "9", "--t", "230"}, "--p is required"},
        {{"--code", "9", "--p", "100"}, "--t is required"},
        {{"--code", "9", "--p", "1e", "--t", "230"}, "--p: '1e' is not a number"},
        {{"--code", "9", "--p", "100", "--t", "230K"}, "--t: '230K' is not a number"},
        {{"--code", "9", "--p", "-5", "--t", "230"}, "must be above zero"},
        {{"--code", "9", "--p", "100", "--t"}, "--t: 1 required K missing"},
        {{"--code", "9", "--p", "100", "--t", "230", "--p", "200"}, "--p: At Most 1 required but received 2"},
        {{"--code", "9", "--p", "100", "--t", "230", "--json", "--json"}, "--json: At Most 1 required but received 2"},
        {{"--code", "9", "--p", "100", "--t", "230", "--fast"}, "unknown option '--fast'"},
        {{"--code", "9\x1b", "--p", "100", "--t", "230"}, "unknown medium code '9\\x1b'"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "24=1"}, "composition index 24 is out of range"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2,,"}, "composition item '' is not"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2,1=3"}, "component 1 is given twice"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "CH4=96,NH3=4"}, "medium code 5 has no component NH3"},
        {{"--code", "6", "--p", "100", "--t", "230", "--composition", "CH4=100", "--basis", "1"}, "not the mass basis"},
        {{"--code", "5", "--p", "100", "--t", "230"}, "medium code 5 needs --composition"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "1=2", "--basis", "3"}, "--basis: '3' is not 0, 1 or 2"},
        {{"--code", "5", "--p", "100", "--t", "230", "--composition", "3=100", "--basis", "1"}, "not the mass basis"},
        {{"--code", "9", "--p", "100", "--t", "230", "--composition", "0=100"}, "medium code 9 takes no --composition"},
        {{"--code", "2", "--p", "100", "--t", "230", "--rho-st", "0.7", "--composition", "0=1"}, "takes no --composition"},
        {{"--code", "9", "--p", "100", "--t", "230", "--n2", "1"}, "medium code 9 takes no --rho-st, --n2 or --co2"},
        {{"--code", "1", "--p", "100", "--t", "230"}, "medium code 1 needs --rho-st"},
        {{"--code", "9", "--p", "100", "--t", "230", "--decimal-separator", "::"}, "--decimal-separator: '::' is neither"},
        // With "0" as the separator "0,5" would read as 5.
        {{"--code", "9", "--p", "0,5", "--t", "230", "--decimal-separator", "0"}, "--decimal-separator: '0' is neither"},
        {{"--code", "9", "--p", "1e30", "--t", "230"}, "the absolute pressure must be below 1e6 kPa"},
        {{"--code", "9", "--p", "1000000", "--t", "230"}, "the absolute pressure must be below 1e6 kPa"},
        {{"--code", "9", "--p", "100", "--t", "1e30"}, "the temperature must be below 2000 K"},
        {{"--code", "9", "--p", "100", "--t", "2000"}, "the temperature must be below 2000 K"},
        {{"--code", "9", "--p", "100", "--t", "0"}, "must be above zero"},
        {{"--code", "5", "--p", "100", "--t", "280", "--composition", "3=105,0=-5"}, "component 3 must lie within 0..100 %"},
        {{"--code", "5", "--p", "100", "--t", "280", "--composition", "3=101,0=-1"}, "component 3 must lie within 0..100 %"},
        {{"--code", "5", "--p", "100", "--t", "280", "--composition", "3=99,0=-1,1=2"}, "component 0 must lie within 0..100 %"},
        {{"--code", "5", "--p", "100", "--t", "280", "--composition", "3=90"}, "the composition sums to 90 %, not 100 %"},
        {{"--code", "5", "--p", "100", "--t", "280", "--composition", "3=99,0=1.6"}, "sums to 100.6 %"},
        {{"--code", "2", "--p", "100", "--t", "280", "--rho-st", "0.7", "--n2", "150"}, "--n2 must lie within 0..100 %"},
        {{"--code", "2", "--p", "100", "--t", "280", "--rho-st", "0.7", "--co2", "-1"}, "--co2 must lie within 0..100 %"},
        {{"--code", "2", "--p", "100", "--t", "280", "--rho-st", "0.7", "--n2", "60", "--co2", "50"}, "together exceed 100 %"},
        {{"--code", "2", "--p", "100", "--t", "280", "--rho-st", "0"}, "--rho-st must be above zero"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Medium(c.args, none);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        // Each error starts with the command prefix, holds the case's message, takes one line and
        // ends with the pointer to --help.
        EXPECT_EQ(r.err.rfind("veltor-calc medium: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.err.ends_with("; see veltor-calc medium --help\n")) << r.err;
    }
    // Good arguments, but the program has no method for the medium.
    const CommandRun r = Medium({"--code", "1", "--p", "100", "--t", "230", "--rho-st", "0.7"}, none);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "veltor-calc medium: the calculation method of medium code 1 is not available\n");
}

}  // namespace
}  // namespace veltor::cli
