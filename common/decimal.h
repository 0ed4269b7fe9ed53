#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decimal numbers in the user's number format. Tariff numbers are stored as
// text with whatever separator the writer's locale used; they are normalised
// to the local separator before conversion.
namespace tarimetar {

// The separator between the whole and fractional part in the user's number
// format. Read from LC_NUMERIC by InitDecimalSeparatorFromLocale(); tests and
// the GUI may set it explicitly.
char DecimalSeparatorChar();
void SetDecimalSeparatorChar(char separator);
void InitDecimalSeparatorFromLocale();

// Turns a decimal point or comma into the separator; every other character
// is kept, so that a text that is not a number stays one.
std::string NormalizeDecimal(std::string_view text, char separator);
std::string NormalizeDecimal(std::string_view text);

// Strict conversion of a locale number text: an optional sign, digits with at
// most one separator, an optional exponent; nothing else, not even spaces.
std::optional<double> ParseLocaleNumber(std::string_view text, char separator);
std::optional<double> ParseLocaleNumber(std::string_view text);

// A tariff number (an impulse length or price): digits with at most one
// decimal separator, which may be a point or a comma whatever the locale.
// No sign, exponent, hexadecimal, spaces or other characters: those texts
// are not numbers.
std::optional<double> ParseTariffNumber(std::string_view text);

// Strict whole-number conversion (optional sign, digits, fits in 32 bits).
std::optional<int> ParseInteger(std::string_view text);

// Fixed-point text with the given number of decimals ("0.00" pattern).
std::string FormatFixed(double value, int decimals, char separator);
std::string FormatFixed(double value, int decimals);

}  // namespace tarimetar
