/*
 * Builds the texts of the main window's lists and maps list positions to the codes a calculation
 * stores, and back again. Each list is built once, on first call, into a function-local static and
 * returned by reference, so a caller may keep the reference. Any argument combination with no list
 * gets the one shared empty vector. Medium lists come from constant tables that pair an item text
 * (or nullptr, meaning the built-in substance's name) with a medium code: MediumItems turns a
 * table into texts, MediumCodeOf reads the code at a position, and MediumIndexOf searches the
 * other way. The device-selection list keys each item by its first usable family code, and
 * SelectionMediumCode reads that item's column for a candidate device.
 */
#include "calc/lists.h"

#include <charconv>

#include <initializer_list>
#include <iterator>
#include <span>

#include "core/device_info.h"
#include "devices/catalogue.h"
#include "medium/medium_types.h"
#include "medium/pure_substances.h"

namespace veltor {

const std::vector<std::string> kFullDeviceTypes{"ВЕЛТОР-Сонар", "ВЕЛТОР-Сонар-М", "ВЕЛТОР-ВХ7", "ВЕЛТОР-ВХ7-Сонар",
                                                "ВЕЛТОР-Т20"};
const std::vector<std::string> kShortDeviceTypes{"ВЕЛТОР-Сонар", "ВЕЛТОР-ВХ7"};

namespace {
// Returned by reference wherever no list matches; it lives at namespace scope, so the reference
// outlives every caller.
const std::vector<std::string> kEmpty;
}

const std::vector<std::string>& CalculationTypeItems() {
    // Built once on first call, and that initialisation is thread-safe since C++11; an item's
    // position is the calculation type the window stores.
    static const std::vector<std::string> items{"Подобрать прибор",       "Проверка диапазонов",
                                                "Метрологический расчет", "Для Флоукалка-СП",
                                                "Расчет погрешности",     "Расчет расхода"};
    return items;
}

// kVortex and kT20 share one list; an unknown type gets kEmpty, not an error.
const std::vector<std::string>& ModificationItems(int device_type) {
    static const std::vector<std::string> sonar{"Полнопроходная", "Врезная", "Погружная", "Моно-погружная"};
    static const std::vector<std::string> sonar_m{"Полнопроходная"};
    static const std::vector<std::string> vortex{"Полнопроходной - ППС", "Полнопроходной - ДДП"};
    static const std::vector<std::string> vortex_sonar{"Полнопроходной", "Погружной"};
    switch (device_type) {
        case kSonar: return sonar;
        case kSonarM: return sonar_m;
        case kVortex:
        case kT20: return vortex;
        case kVortexSonar: return vortex_sonar;
        default: return kEmpty;
    }
}

namespace {

// In the tables, marks a family or execution that cannot measure that item.
constexpr std::uint8_t kNo = kMediumNotAllowed;

struct MediumItem {
    const char* text;   // nullptr: the name of its built-in substance
    std::uint8_t code;
};

// An item named as its built-in substance is named.
constexpr MediumItem Substance(std::uint8_t code) { return {nullptr, code}; }

// One table per medium list: the item text and the medium code of the method it is computed by.
constexpr MediumItem kSonarMedia[] = {
    {"газ природный, Метод расчета ГОСТ 30319.2-2015", kMediumGerg91},
    {"газ природный, Метод расчета ГОСТ 30319.3-2015", kMediumGost30319_3},
    {"газ нефтяной, попутный, коксовый, Метод ГСССД", kMediumPetroleumGsssd},
    {"газ, Метод расчета ГСССД МР 135-07", kMediumMr135},
    {"газ, Метод расчета ГСССД МР 118-05", kMediumMr118},
    Substance(kMediumAir), Substance(kMediumNitrogen), Substance(kMediumCarbonDioxide),
    Substance(kMediumArgon), Substance(kMediumEthane), Substance(kMediumAmmonia),
    Substance(kMediumAcetylene), Substance(kMediumEthylene), Substance(kMediumOxygen)};
// The lists of ВЕЛТОР-ВХ7 name the substances with a capital.
constexpr MediumItem kVortexPpsMedia[] = {
    {"Газ природный, Метод расчета ГОСТ30319.2-2015", kMediumGerg91},
    {"Газ природный, Метод расчета ГОСТ30319.3-2015", kMediumGost30319_3},
    Substance(kMediumAir), Substance(kMediumNitrogen), Substance(kMediumCarbonDioxide),
    Substance(kMediumArgon), Substance(kMediumHydrogen), Substance(kMediumHelium),
    Substance(kMediumAcetylene), Substance(kMediumAmmonia), Substance(kMediumOxygen)};
// Steam sits at position 11 (two natural-gas items, petroleum gas, then eight substances), the
// index kSteamMediumIndex names, so inserting an item before it shifts that constant's meaning.
constexpr MediumItem kVortexDdpMedia[] = {
    {"Газ природный, Метод расчета ГОСТ30319.2-2015", kMediumGerg91},
    {"Газ природный, Метод расчета ГОСТ30319.3-2015", kMediumGost30319_3},
    {"Газ нефтяной, попутный, коксовый, Метод ГСССД", kMediumPetroleumGsssd},
    Substance(kMediumAir), Substance(kMediumNitrogen), Substance(kMediumCarbonDioxide),
    Substance(kMediumArgon), Substance(kMediumHydrogen), Substance(kMediumHelium),
    Substance(kMediumAcetylene), Substance(kMediumAmmonia), Substance(kMediumSteam),
    Substance(kMediumOxygen)};
// Includes kMediumLiquefiedGas, which is listed and returned as a code though no method computes
// it.
constexpr MediumItem kVortexSonarMedia[] = {
    {"газ природный, Метод  NX19", kMediumNx19},
    {"газ природный, Метод расчета ГОСТ 30319.2-2015", kMediumGerg91},
    {"газ нефтяной, попутный, коксовый, Метод ВНИЦ СМВ", kMediumPetroleumVnic},
    {"газ нефтяной, попутный, коксовый, Метод ГСССД", kMediumPetroleumGsssd},
    {"сжиженный углеводородный газ", kMediumLiquefiedGas},
    Substance(kMediumAir), Substance(kMediumNitrogen), Substance(kMediumCarbonDioxide),
    Substance(kMediumArgon), Substance(kMediumEthane), Substance(kMediumAmmonia),
    Substance(kMediumAcetylene), Substance(kMediumEthylene), Substance(kMediumOxygen),
    Substance(kMediumHydrogen), Substance(kMediumHelium), Substance(kMediumWater)};

// A given text wins; otherwise the text is the substance name of the code, capitalised for the
// ВЕЛТОР-ВХ7 tables.
std::string ItemText(const char* text, std::uint8_t code, bool capital) {
    if (text) return text;
    const std::string_view name = PureSubstanceName(code);
    return capital ? Capitalised(name) : std::string(name);
}

// Device selection: one list, the code for each family and execution it tries.
struct SelectionItem {
    const char* text;
    // One code per family column; kNo where that family or execution does not measure the item.
    std::uint8_t sonar, vortex_pps, vortex_ddp;
};
// An item's key comes from its first non-kNo column. For example, the CO2 row has kNo for sonar,
// so its key is kMediumCarbonDioxide from vortex_pps; steam's key comes from vortex_ddp alone.
constexpr SelectionItem kSelectionMedia[] = {
    {"газ природный, метод расчета ГОСТ 30319.2-2015", kMediumGerg91, kMediumGerg91, kMediumGerg91},
    {"газ природный, метод расчета ГОСТ 30319.3-2015", kMediumGost30319_3, kMediumGost30319_3, kMediumGost30319_3},
    {"газ нефтяной, попутный, коксовый, Метод ГСССД", kMediumPetroleumGsssd, kNo, kMediumPetroleumGsssd},
    {nullptr, kMediumAir, kMediumAir, kMediumAir},
    {nullptr, kMediumNitrogen, kMediumNitrogen, kMediumNitrogen},
    {nullptr, kNo, kMediumCarbonDioxide, kMediumCarbonDioxide},
    {nullptr, kMediumArgon, kMediumArgon, kMediumArgon},
    {nullptr, kMediumEthane, kNo, kNo},
    {nullptr, kMediumAmmonia, kMediumAmmonia, kMediumAmmonia},
    {nullptr, kMediumAcetylene, kMediumAcetylene, kMediumAcetylene},
    {nullptr, kMediumEthylene, kNo, kNo},
    {nullptr, kMediumOxygen, kNo, kNo},
    {nullptr, kMediumHydrogen, kMediumHydrogen, kMediumHydrogen},
    {nullptr, kMediumHelium, kMediumHelium, kMediumHelium},
    {"Водяной пар", kNo, kNo, kMediumSteam},
    {"газ, метод расчета ГСССД МР 135-07", kMediumMr135, kNo, kNo},
    {"газ, метод расчета ГСССД МР 118-05", kMediumMr118, kNo, kNo}};

// The key of a selection item: the code of the first family that measures it (the codes of the
// items differ, so the key names the item).
std::uint8_t SelectionKey(const SelectionItem& item) {
    // Columns are tried in the order sonar, ППС, ДДП.
    for (const std::uint8_t code : {item.sonar, item.vortex_pps, item.vortex_ddp})
        if (code != kNo) return code;
    return kNo;
}

// Keeps table order, so a list position equals the table index that CodeAt reads.
template <std::size_t N>
std::vector<std::string> Texts(const MediumItem (&items)[N], bool capital) {
    std::vector<std::string> out;
    for (const MediumItem& i : items) out.push_back(ItemText(i.text, i.code, capital));
    return out;
}

template <std::size_t N>
std::uint8_t CodeAt(const MediumItem (&items)[N], int index) {
    // A negative or too-large index gives kNo instead of reading outside the table.
    return index >= 0 && index < static_cast<int>(N) ? items[static_cast<std::size_t>(index)].code : kNo;
}

}  // namespace

const std::vector<std::string>& MediumItems(int device_type, int modification) {
    static const std::vector<std::string> sonar = Texts(kSonarMedia, false);
    static const std::vector<std::string> vortex_pps = Texts(kVortexPpsMedia, true);
    static const std::vector<std::string> vortex_ddp = Texts(kVortexDdpMedia, true);
    static const std::vector<std::string> vortex_sonar = Texts(kVortexSonarMedia, false);
    // Items with a nullptr text are named after their key's substance, in lower case.
    static const std::vector<std::string> selection = [] {
        std::vector<std::string> out;
        for (const SelectionItem& i : kSelectionMedia) out.push_back(ItemText(i.text, SelectionKey(i), false));
        return out;
    }();
    switch (device_type) {
        case -1: return selection;
        case kSonar:
        case kSonarM: return sonar;
        case kVortex:
        case kT20:
            // Any other execution, including -1 for none chosen, gets no media.
            if (modification == kVortexPps) return vortex_pps;
            if (modification == kVortexDdp) return vortex_ddp;
            return kEmpty;
        // Any chosen execution (index 0 or more) shares one list.
        case kVortexSonar: return modification >= 0 ? vortex_sonar : kEmpty;
        default: return kEmpty;
    }
}

// For kVortex and kT20, every modification other than kVortexDdp reads the ППС table, including a
// negative one.
std::uint8_t MediumCodeOf(int device_type, int modification, int medium_index) {
    switch (device_type) {
        case kSonar:
        case kSonarM: return CodeAt(kSonarMedia, medium_index);
        case kVortex:
        case kT20: return modification == kVortexDdp ? CodeAt(kVortexDdpMedia, medium_index) : CodeAt(kVortexPpsMedia, medium_index);
        case kVortexSonar: return CodeAt(kVortexSonarMedia, medium_index);
        default: return kNo;
    }
}

std::uint8_t SelectionMediumKey(int medium_index) {
    constexpr int n = static_cast<int>(std::size(kSelectionMedia));
    // Past the list this gives 0, not kNo; MediumIndexOf treats 0 as no medium.
    return medium_index >= 0 && medium_index < n ? SelectionKey(kSelectionMedia[medium_index]) : 0;
}

// Looks up the item by its key and then reads the candidate's column. For example, the ethane key
// with kVortex ППС yields kNo. Families other than kVortex and kSonar, kT20 included, always get
// kNo.
std::uint8_t SelectionMediumCode(int device_type, int modification, std::uint8_t medium) {
    for (const SelectionItem& item : kSelectionMedia) {
        if (SelectionKey(item) != medium) continue;
        if (device_type == kVortex) return modification == kVortexDdp ? item.vortex_ddp : item.vortex_pps;
        return device_type == kSonar ? item.sonar : kNo;
    }
    return kNo;
}

int MediumIndexOf(int device_type, int modification, std::uint8_t medium) {
    // Medium 0 stands for no medium and never matches an item.
    if (medium == 0) return -1;
    // The search is bounded by the length of the list the window shows, so an empty list (for
    // example kVortex with no execution) gives -1.
    const int n = static_cast<int>(MediumItems(device_type, modification).size());
    for (int i = 0; i < n; ++i) {
        // Any negative type compares selection keys, but only -1 has a non-empty list. Example:
        // type -1 with kMediumCarbonDioxide finds position 5.
        const std::uint8_t key = device_type < 0 ? SelectionMediumKey(i) : MediumCodeOf(device_type, modification, i);
        if (key == medium) return i;
    }
    return -1;
}

namespace {

// Matched by text in IsOwnDnItem; DnMmOf reads it as 0 because it does not parse as a number.
constexpr const char* kOwnDn = "Другой";

// The sizes of catalogue rows as the DN list shows them, with "Другой" where an own diameter is taken.
std::vector<std::string> Sizes(std::span<const AcousticDnRow> rows, bool own) {
    std::vector<std::string> out;
    // Keeps catalogue order, so the DN index follows the catalogue row.
    for (const AcousticDnRow& r : rows) out.push_back(std::to_string(r.dn_mm));
    // The own-diameter item always comes after every catalogue size.
    if (own) out.emplace_back(kOwnDn);
    return out;
}

}  // namespace

const std::vector<std::string>& DnItems(int device_type, int modification) {
    static const std::vector<std::string> sonar_full = Sizes(AcousticRows(AcousticTable::SonarFullBore), false);
    static const std::vector<std::string> sonar_insert = Sizes(OwnDiameterSizes(AcousticTable::SonarInsert), true);
    static const std::vector<std::string> sonar_immersion = Sizes(OwnDiameterSizes(AcousticTable::SonarImmersion), true);
    static const std::vector<std::string> sonar_mono = Sizes(AcousticRows(AcousticTable::SonarMonoImmersion), false);
    static const std::vector<std::string> sonar_m = Sizes(AcousticRows(AcousticTable::SonarM), false);
    // Vortex rows have their own type, so they are listed here rather than through Sizes.
    static const std::vector<std::string> vortex = [] {
        std::vector<std::string> out;
        for (const VortexDnRow& r : VortexRows()) out.push_back(std::to_string(r.dn_mm));
        return out;
    }();
    static const std::vector<std::string> vortex_sonar_full = Sizes(AcousticRows(AcousticTable::VortexSonarFullBore), false);
    static const std::vector<std::string> vortex_sonar_immersion =
        Sizes(AcousticRows(AcousticTable::VortexSonarImmersion), false);
    switch (device_type) {
        case kSonar:
            switch (modification) {
                case kSonarFullBore: return sonar_full;
                case kSonarInsert: return sonar_insert;
                case kSonarImmersion: return sonar_immersion;
                case kSonarMonoImmersion: return sonar_mono;
                default: return kEmpty;
            }
        // ВЕЛТОР-Сонар-М has the single execution 0.
        case kSonarM: return modification == 0 ? sonar_m : kEmpty;
        case kVortex:
        // Both vortex executions (0 and 1) share one size list.
        case kT20: return modification == 0 || modification == 1 ? vortex : kEmpty;
        case kVortexSonar:
            if (modification == kVortexSonarFullBore) return vortex_sonar_full;
            if (modification == kVortexSonarImmersion) return vortex_sonar_immersion;
            return kEmpty;
        default: return kEmpty;
    }
}

bool IsOwnDnItem(const std::string& item) { return item == kOwnDn; }

// Compares decimal texts, so dn_mm must equal a listed size exactly. When `own` is set, dn_mm is
// ignored and the "Другой" item is found. Both cases give -1 for an empty list.
int DnIndexOf(int device_type, int modification, int dn_mm, bool own) {
    const auto& items = DnItems(device_type, modification);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (own ? IsOwnDnItem(items[i]) : items[i] == std::to_string(dn_mm)) return static_cast<int>(i);
    return -1;
}

int DnMmOf(const std::string& item) {
    int mm = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), mm);
    // The whole item must parse: "50" gives 50, while "Другой", "50x" or " 50" give 0, since
    // from_chars accepts no leading space or trailing text.
    return ec == std::errc() && end == item.data() + item.size() ? mm : 0;
}

namespace {
// An item's list position is its index here.
constexpr int kBeamCounts[] = {1, 2, 4};
}  // namespace

const std::vector<std::string>& BeamItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out;
        for (int b : kBeamCounts) out.push_back(std::to_string(b));
        return out;
    }();
    return items;
}

// A count that is not listed, such as 3, gives -1.
int BeamItemOf(int beams) {
    for (int i = 0; i < static_cast<int>(std::size(kBeamCounts)); ++i)
        if (kBeamCounts[i] == beams) return i;
    return -1;
}

int BeamsOfItem(int item) {
    // An index past the list, or negative, gives 0 beams.
    return item >= 0 && item < static_cast<int>(std::size(kBeamCounts)) ? kBeamCounts[item] : 0;
}

int SonarBeams(int modification, int dn_mm) {
    if (modification != kSonarFullBore) return 1;
    // Worked values: DN50 gives 1 beam, DN80 gives 2, DN100 gives 2 and DN150 gives 4.
    return dn_mm <= 50 ? 1 : dn_mm <= 100 ? 2 : 4;
}

// The spans point at static arrays, so they stay valid for the whole run; other families get an
// empty span.
std::span<const std::uint32_t> Dn50Ranges(int device_type) {
    static constexpr std::uint32_t kSonarRanges[] = {25, 100, 270};
    static constexpr std::uint32_t kSonarMRanges[] = {100, 200};
    static constexpr std::uint32_t kVortexSonarRanges[] = {100, 270};
    switch (device_type) {
        case kSonar: return kSonarRanges;
        case kSonarM: return kSonarMRanges;
        case kVortexSonar: return kVortexSonarRanges;
        default: return {};
    }
}

const std::vector<std::string>& AccuracyGroupItems() {
    // Position 0 is the usual group and position 1 the fine one.
    static const std::vector<std::string> items{"обычная", "повышенная"};
    return items;
}

const std::vector<std::string>& IsoErrorItems() {
    // Texts in a fixed order, so a selected position maps to one error value.
    static const std::vector<std::string> items{"0.75", "1.0", "1.5", "2.5", "4.0"};
    return items;
}

const std::vector<std::string>& ApplicationTypeItems() {
    // The items carry rich-text markup, with <br> breaking each long text into lines for display.
    static const std::vector<std::string> items{
        "<p>Измерения объема попутного (нефтяного) газа, приведенного к СУ,<br>при добыче (включая факельные "
        "установки) (за исключением операций,<br>проводимых в целях контроля технологических процессов).</p>",
        "<p>Измерение объема попутного (нефтяного) газа, приведенного к СУ<br> при переработке, "
        "транспортировке, хранении и реализации (за исключением<br> операций, проводимых в целях контроля "
        "технологических процессов).<p>",
        "<p>Измерение объема газа горючего природного (природного газа), приведенного к СУ<br>при добыче, "
        "переработке, транспортировке, хранении, реализации и потреблении.</p>"};
    return items;
}

}  // namespace veltor
