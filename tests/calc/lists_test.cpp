// The medium lists as the window shows them, byte for byte: the substances take their names from the
// substance table, with a capital in the lists of ВЕЛТОР-ВХ7.
#include "calc/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device_info.h"

namespace veltor {
namespace {

// Whole vectors are compared, so order, count, capitals and spacing all count, down to the double
// space in "Метод  NX19" of the sonar list.
TEST(MediumItems, TheListsAsTheWindowShowsThem) {
    const std::vector<std::string> vortex_ddp{
        "Газ природный, Метод расчета ГОСТ30319.2-2015", "Газ природный, Метод расчета ГОСТ30319.3-2015",
        "Газ нефтяной, попутный, коксовый, Метод ГСССД", "Воздух", "Азот", "Углекислый газ", "Аргон", "Водород",
        "Гелий", "Ацетилен", "Аммиак", "Водяной пар", "Кислород"};
    // The kVortexDdp list has 13 entries, each capitalised, and ends with steam and oxygen.
    EXPECT_EQ(MediumItems(kVortex, kVortexDdp), vortex_ddp);
    const std::vector<std::string> selection{
        "газ природный, метод расчета ГОСТ 30319.2-2015", "газ природный, метод расчета ГОСТ 30319.3-2015",
        "газ нефтяной, попутный, коксовый, Метод ГСССД", "воздух", "азот", "углекислый газ", "аргон", "этан", "аммиак",
        "ацетилен", "этилен", "кислород", "водород", "гелий", "Водяной пар", "газ, метод расчета ГСССД МР 135-07",
        "газ, метод расчета ГСССД МР 118-05"};
    // The (-1, -1) list is lowercase except for the ГСССД oil-gas entry and "Водяной пар"; of the
    // three lists here it alone holds the two ГСССД МР methods.
    EXPECT_EQ(MediumItems(-1, -1), selection);
    const std::vector<std::string> vortex_sonar{
        "газ природный, Метод  NX19", "газ природный, Метод расчета ГОСТ 30319.2-2015",
        "газ нефтяной, попутный, коксовый, Метод ВНИЦ СМВ", "газ нефтяной, попутный, коксовый, Метод ГСССД",
        "сжиженный углеводородный газ", "воздух", "азот", "углекислый газ", "аргон", "этан", "аммиак", "ацетилен",
        "этилен", "кислород", "водород", "гелий", "вода"};
    EXPECT_EQ(MediumItems(kVortexSonar, kVortexSonarFullBore), vortex_sonar);
}

}  // namespace
}  // namespace veltor
