#include "calc/lists.h"

#include "core/device_info.h"

namespace veltor {

namespace {
const std::vector<std::string> kEmpty;
}

const std::vector<std::string>& CalculationTypeItems() {
    static const std::vector<std::string> items{"Подобрать прибор",       "Проверка диапазонов",
                                                "Метрологический расчет", "Для Флоукалка-СП",
                                                "Расчет погрешности",     "Расчет расхода"};
    return items;
}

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

const std::vector<std::string>& MediumItems(int device_type, int modification) {
    static const std::vector<std::string> sonar{
        "газ природный, Метод расчета ГОСТ 30319.2-2015", "газ природный, Метод расчета ГОСТ 30319.3-2015",
        "газ нефтяной, попутный, коксовый, Метод ГСССД", "газ, Метод расчета ГСССД МР 135-07",
        "газ, Метод расчета ГСССД МР 118-05", "воздух", "азот", "углекислый газ", "аргон", "этан", "аммиак",
        "ацетилен", "этилен", "кислород"};
    static const std::vector<std::string> vortex_pps{
        "Газ природный, Метод расчета ГОСТ30319.2-2015", "Газ природный, Метод расчета ГОСТ30319.3-2015",
        "Воздух", "Азот", "Углекислый газ", "Аргон", "Водород", "Гелий", "Ацетилен", "Аммиак", "Кислород"};
    static const std::vector<std::string> vortex_ddp{
        "Газ природный, Метод расчета ГОСТ30319.2-2015", "Газ природный, Метод расчета ГОСТ30319.3-2015",
        "Газ нефтяной, попутный, коксовый, Метод ГСССД", "Воздух", "Азот", "Углекислый газ", "Аргон",
        "Водород", "Гелий", "Ацетилен", "Аммиак", "Водяной пар", "Кислород"};
    static const std::vector<std::string> vortex_sonar{
        "газ природный, Метод  NX19", "газ природный, Метод расчета ГОСТ 30319.2-2015",
        "газ нефтяной, попутный, коксовый, Метод ВНИЦ СМВ", "газ нефтяной, попутный, коксовый, Метод ГСССД",
        "сжиженный углеводородный газ", "воздух", "азот", "углекислый газ", "аргон", "этан", "аммиак",
        "ацетилен", "этилен", "кислород", "водород", "гелий", "вода"};
    static const std::vector<std::string> selection{
        "газ природный, метод расчета ГОСТ 30319.2-2015", "газ природный, метод расчета ГОСТ 30319.3-2015",
        "газ нефтяной, попутный, коксовый, Метод ГСССД", "воздух", "азот", "углекислый газ", "аргон", "этан",
        "аммиак", "ацетилен", "этилен", "кислород", "водород", "гелий", "Водяной пар",
        "газ, метод расчета ГСССД МР 135-07", "газ, метод расчета ГСССД МР 118-05"};
    switch (device_type) {
        case -1: return selection;
        case kSonar:
        case kSonarM: return sonar;
        case kVortex:
        case kT20:
            if (modification == kVortexPps) return vortex_pps;
            if (modification == kVortexDdp) return vortex_ddp;
            return kEmpty;
        case kVortexSonar: return modification >= 0 ? vortex_sonar : kEmpty;
        default: return kEmpty;
    }
}

const std::vector<std::string>& DnItems(int device_type, int modification) {
    static const std::vector<std::string> sonar_full{"50", "80", "100", "150", "200", "300", "400"};
    static const std::vector<std::string> sonar_insert{"50",  "80",  "100", "150", "200",
                                                       "300", "400", "500", "600", "Другой"};
    static const std::vector<std::string> sonar_immersion{"100", "150", "200", "300",  "400",  "500",   "600",
                                                          "700", "800", "900", "1000", "2000", "Другой"};
    static const std::vector<std::string> sonar_mono{"100", "150", "200", "300", "400"};
    static const std::vector<std::string> sonar_m{"50"};
    static const std::vector<std::string> vortex{"50", "80", "100", "150", "200", "300"};
    static const std::vector<std::string> vortex_sonar_full{"50", "80", "100"};
    static const std::vector<std::string> vortex_sonar_immersion{
        "100", "150", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1200", "1400", "1600",
        "1800", "2000"};
    switch (device_type) {
        case kSonar:
            switch (modification) {
                case kSonarFullBore: return sonar_full;
                case kSonarInsert: return sonar_insert;
                case kSonarImmersion: return sonar_immersion;
                case kSonarMonoImmersion: return sonar_mono;
                default: return kEmpty;
            }
        case kSonarM: return modification == 0 ? sonar_m : kEmpty;
        case kVortex:
        case kT20: return modification == 0 || modification == 1 ? vortex : kEmpty;
        case kVortexSonar:
            if (modification == kVortexSonarFullBore) return vortex_sonar_full;
            if (modification == kVortexSonarImmersion) return vortex_sonar_immersion;
            return kEmpty;
        default: return kEmpty;
    }
}

const std::vector<std::string>& IsoErrorItems() {
    static const std::vector<std::string> items{"0.75", "1.0", "1.5", "2.5", "4.0"};
    return items;
}

const std::vector<std::string>& ApplicationTypeItems() {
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
