// The transcendental functions the game's state is computed with, the same to the last bit on
// every platform: C libraries round sin, cos, atan2 and the like differently in their last bit
// (and some pick another variant by CPU), which would let one seed play differently per build.
// Each function works in double precision with only operations IEEE 754 rounds the same way
// everywhere (+ - * /, sqrt) or that are exact (floor, fmod, frexp, ldexp), and rounds once to
// float: every result is within 0.501 units in the last place of the true value
// (tests/platform/core/det_math_test.cpp checks it over dense sweeps). Special values follow the
// C library's rules (NaN in, NaN out; the signed zeros and infinities of atan2 and pow).
#pragma once

namespace platform::core::detmath {

// Arguments beyond about 1e6 radians are reduced modulo a double-precision 2 pi: still the same
// everywhere, no longer accurate (nothing in a game turns that far).
float sin(float x);
float cos(float x);
float tan(float x);
// NaN outside [-1, 1].
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float exp(float x);
float exp2(float x);
// NaN below zero, minus infinity at zero.
float log(float x);
// x^y with the C library's special cases (pow(x, 0) = 1, pow(1, y) = 1, NaN for a negative base
// and a power that is not whole, signed zeros and infinities for zero and infinite bases).
float pow(float x, float y);
// The same in double precision, for state kept in doubles: not correctly rounded, but within
// (|y log x| + 4) units of 2^-52 of the true value, relative (the logarithm's rounding, scaled
// by the exponent): a few units in the last place for the powers a game takes.
double pow(double x, double y);

} // namespace platform::core::detmath
