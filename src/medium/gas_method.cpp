/*
 * Maps a medium code to its gas method. The NX19 and GERG-91 methods are function-local statics
 * built on the first call, the others come from their own accessor functions, and any other code
 * gives nullptr.
 */
#include "medium/gas_method.h"

#include "medium/gost30319_2.h"
#include "medium/gost30319_3.h"
#include "medium/petroleum_gas.h"
#include "medium/petroleum_gsssd.h"
#include "medium/gsssd_mr.h"

namespace veltor {

const GasMethod* GasMethodFor(MediumCode code) {
    static const Nx19Method nx19;
    static const Gerg91Method gerg91;
    switch (code) {
        case kMediumNx19:
            return &nx19;
        case kMediumGerg91:
            return &gerg91;
        case kMediumPetroleumVnic:
            return &PetroleumVnicMethod();
        case kMediumPetroleumGsssd:
            return &PetroleumGsssdMethod();
        case kMediumGost30319_3:
            return &Gost30319_3Method();
        case kMediumMr135:
            return &Mr135Method();
        case kMediumMr118:
            return &Mr118Method();
        default:
            return nullptr;
    }
}

}  // namespace veltor
