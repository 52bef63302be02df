// How many decimals a number is shown with.
#pragma once

namespace veltor {

// Digits after the point needed to show x with at most n decimals and no trailing zeros:
// (1.25, 3) -> 2, (2.0, 3) -> 0.
int DecimalsFor(double x, int n);

// Digits after the point that give x s significant digits: (12.5, 3) -> 1, (0.52, 3) -> 2,
// (250, 3) -> 0. The integer part counts as one digit below 10.
int DecimalsForSignificant(double x, int s);

}  // namespace veltor
