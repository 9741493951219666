#include "builtins/math_functions.h"

#include <cmath>
#include <limits>
#include <utility>

#include "language/random_numbers.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

constexpr double integer_limit = 2147483647.0;

// The most negative integer has no positive partner and stays as it is.
void sf_ABS(std::span<Value> arguments, Value& result) {
    const Value& x = arguments[0];
    if (x.is_integer()) {
        const int32_t n = x.integer();
        result.set_int(n < 0 ? wrapping_sub(0, n) : n);
    } else {
        result.set_real(std::fabs(x.real()));
    }
}

void sf_INT(std::span<Value> arguments, Value& result) {
    const Value& x = arguments[0];
    result.set_int(x.is_integer() ? x.integer() : ev_real_to_int(x.real()));
}

void sf_Sign(std::span<Value> arguments, Value& result) {
    const Value& x = arguments[0];
    const double v = x.is_integer() ? x.integer() : x.real();
    result.set_int(v > 0 ? 1 : v < 0 ? -1 : 0);
}

// A negative argument is not an error: its magnitude's root.
void sf_SQRT(std::span<Value> arguments, Value& result) { result.set_real(std::sqrt(std::fabs(arguments[0].real()))); }

template <double (*function)(double)>
void real_function(std::span<Value> arguments, Value& result) {
    result.set_real(function(arguments[0].real()));
}

double exp10_of(double x) { return std::pow(10.0, x); }
double sin_of(double x) { return std::sin(x); }
double cos_of(double x) { return std::cos(x); }
double tan_of(double x) { return std::tan(x); }
double atan_of(double x) { return std::atan(x); }
double asin_of(double x) { return std::asin(x); }
double acos_of(double x) { return std::acos(x); }
double exp_of(double x) { return std::exp(x); }
double ln_of(double x) { return std::log(x); }
double log10_of(double x) { return std::log10(x); }

// Half away from zero, at a number of decimal places; negative places round to tens, hundreds and so on.
void sf_Round(std::span<Value> arguments, Value& result) {
    const double factor = std::pow(10.0, sf_int_or(arguments, 1, 0));
    double scaled = arguments[0].real() * factor;
    scaled += scaled > 0 ? 0.5 : -0.5;
    result.set_real(std::trunc(scaled) / factor);
}

// Integers keep the sign of the first, and a remainder by 0 is 0 (as is the one overflowing case).
void sf_MOD(std::span<Value> arguments, Value& result) {
    const Value& a = arguments[0];
    const Value& b = arguments[1];
    if (a.is_integer() && b.is_integer()) {
        const int32_t divisor = b.integer();
        result.set_int(divisor == 0 || divisor == -1 ? 0 : a.integer() % divisor);
        return;
    }
    const double x = a.is_integer() ? a.integer() : a.real();
    const double y = b.is_integer() ? b.integer() : b.real();
    result.set_real(std::fmod(x, y));
}

// A value from min to max: any real without a step, else one of min, min + step, ... up to the last whole step.
void sf_Random(std::span<Value> arguments, Value& result) {
    double low = arguments[0].real();
    double high = arguments[1].real();
    const double step = std::fabs(arguments[2].real());
    if (high < low) std::swap(low, high);
    const double r = rnd_next();
    if (step == 0) {
        result.set_real(low + (high - low) * r / random_max);
        return;
    }
    const double reachable = low + std::trunc((high - low) / step) * step;
    const double k = std::trunc(((reachable - low) + step) * (r / (random_max + 1.0)) / step);
    const double value = low + k * step;
    if (value == std::trunc(value) && std::fabs(value) < integer_limit) {
        result.set_int(static_cast<int32_t>(value));
    } else {
        result.set_real(value);
    }
}

constexpr SysFuncBinding bindings[] = {
    {"ABS", sf_ABS},
    {"INT", sf_INT},
    {"Sign", sf_Sign},
    {"SQRT", sf_SQRT},
    {"SIN", real_function<sin_of>},
    {"COS", real_function<cos_of>},
    {"TAN", real_function<tan_of>},
    {"ATAN", real_function<atan_of>},
    {"ASIN", real_function<asin_of>},
    {"ACOS", real_function<acos_of>},
    {"EXP", real_function<exp_of>},
    {"LN", real_function<ln_of>},
    {"EXP10", real_function<exp10_of>},
    {"LOG10", real_function<log10_of>},
    {"Round", sf_Round},
    {"MOD", sf_MOD},
    {"Random", sf_Random},
};

}  // namespace

std::span<const SysFuncBinding> sf_math_functions() { return bindings; }

}  // namespace qs
