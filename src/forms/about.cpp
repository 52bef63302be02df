/*
 * Builds the text of the program's about box from the build's version and release date.
 */
#include "forms/about.h"

namespace veltor {

std::string AboutText(const BuildVersion& version) {
    // The first two literals are joined at compile time, so the chain becomes a std::string only
    // at version.file_version. Joining two bare literals with + instead of placing them side by
    // side would not compile.
    return "Велтор-ПК. Расчет погрешности\n"
           "Версия " + version.file_version + " от " + version.release_date + "\n"
           "\n"
           "Диапазоны расходов, погрешность измерения и подбор расходомеров ВЕЛТОР\n"
           "(ВЕЛТОР-Сонар, ВЕЛТОР-Сонар-М, ВЕЛТОР-ВХ7, ВЕЛТОР-ВХ7-Сонар, ВЕЛТОР-Т20).\n"
           "\n"
           "Методы расчета свойств среды:\n"
           "  ГОСТ 30319.2-2015 (NX19 мод., GERG-91 мод.) - природный газ по плотности, азоту и диоксиду углерода;\n"
           "  ГОСТ 30319.3-2015 (AGA8-92DC) - природный газ по компонентному составу;\n"
           "  ГСССД МР 135-07 и ГСССД МР 118-05 - газы по компонентному составу;\n"
           "  ВНИЦ СМВ и ГСССД - газ нефтяной, попутный, коксовый;\n"
           "  табличные данные технических газов и водяного пара.\n"
           "\n"
           "Используемые библиотеки:\n"
           "  Qt 6 Widgets - LGPL-3.0, Qt 6 Charts - GPL-3.0;\n"
           "  libxlsxwriter - BSD-2-Clause;\n"
           "  libzip - BSD-3-Clause, zlib - Zlib;\n"
           "  libcurl - curl (MIT-подобная);\n"
           "  libsodium - ISC;\n"
           "  Expat - MIT;\n"
           "  nlohmann/json - MIT.\n";
}

}  // namespace veltor
