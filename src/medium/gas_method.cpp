#include "medium/gas_method.h"

namespace veltor {

const GasMethod* GasMethodFor(MediumCode code) {
    switch (code) {
        default:
            return nullptr;
    }
}

}  // namespace veltor
