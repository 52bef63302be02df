#include "medium/gas_method.h"

#include "medium/gost30319_3.h"

namespace veltor {

const GasMethod* GasMethodFor(MediumCode code) {
    switch (code) {
        case kMediumGost30319_3:
            return &Gost30319_3Method();
        default:
            return nullptr;
    }
}

}  // namespace veltor
