/*
 * Prints the catalogue command's tables. Each acoustic device table gets a title, a header and one
 * tab-separated row per size, in the order of kAcousticTables. A single vortex table follows with
 * each size's d20 and its kontr_zn values. The decimal separator is parsed from the options and
 * passed to SetDecimalSeparator before any number is printed, so every Num call writes figures
 * with it.
 */
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "devices/catalogue.h"

namespace veltor::cli {
namespace {

// The catalogue's figures are single precision: each printed as the shortest decimal of its float
// (4,72, not 4,7199998).
std::string Num(float v) { return ShortestText(v); }

struct NamedTable {
    const char* title;
    AcousticTable table;
};

// The array order is the printed order; each title is paired with the table AcousticRows reads for
// it.
constexpr NamedTable kAcousticTables[] = {
    {"ВЕЛТОР-Сонар \"Полнопроходная\"", AcousticTable::SonarFullBore},
    {"ВЕЛТОР-Сонар \"Врезная\"", AcousticTable::SonarInsert},
    {"ВЕЛТОР-Сонар \"Моно-погружная\"", AcousticTable::SonarMonoImmersion},
    {"ВЕЛТОР-Сонар \"Погружная\" (rows 4..11 over \"Моно-погружная\")", AcousticTable::SonarImmersion},
    {"ВЕЛТОР-Сонар-М \"Полнопроходная\"", AcousticTable::SonarM},
    {"ВЕЛТОР-ВХ7-Сонар \"Полнопроходной\"", AcousticTable::VortexSonarFullBore},
    {"ВЕЛТОР-ВХ7-Сонар \"Погружной\"", AcousticTable::VortexSonarImmersion},
};

}  // namespace

int RunCatalogue(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto app = CommandLine(kCatalogueCommand);
    // Starts from DecimalSeparator(), so without the option SetDecimalSeparator gets the same
    // value back.
    char separator = DecimalSeparator();
    AddDecimalSeparatorOption(*app, separator, "','");
    if (const auto status = ParseArguments(*app, args, out, err)) return *status;
    // Set only after parsing went on, so a help or refused call returns before the separator
    // changes.
    SetDecimalSeparator(separator);
    for (const auto& [title, table] : kAcousticTables) {
        out << title << "\n  dn_index\tDN\td, m\tMmin\tU, m/s\tRe\tMmax\tdt, us\tL_usl, m\tcos_fi\n";
        for (const auto& r : AcousticRows(table)) {
            out << "  " << r.dn_index << '\t' << r.dn_mm << '\t' << Num(r.d_m) << '\t' << Num(r.m_min) << '\t'
                << Num(r.velocity) << '\t' << Num(r.reynolds) << '\t' << Num(r.m_max) << '\t' << Num(r.dt_us) << '\t'
                << Num(r.beam.L_usl) << '\t' << Num(r.beam.cos_fi) << '\n';
        }
    }
    // The vortex table has its own columns: after DN and d20, one column per kontr_zn value.
    out << "ВЕЛТОР-ВХ7, ВЕЛТОР-Т20\n  dn_index\tDN\td20, m\tkontr_zn[0..10]\n";
    for (const auto& r : VortexRows()) {
        out << "  " << r.dn_index << '\t' << r.dn_mm << '\t' << Num(r.d20_m);
        // Each value gets its own tab-separated column on the size's row.
        for (float v : r.kontr_zn) out << '\t' << Num(v);
        out << '\n';
    }
    return 0;
}

}  // namespace veltor::cli
