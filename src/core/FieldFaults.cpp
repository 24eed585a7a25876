/*
 * Builds the message for a field value outside its range, from the field's name and its numbers in
 * short form.
 */
#include "core/FieldFaults.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

std::string FieldName::Text() const {
  std::string text;
  int used = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c != '%') {
      text += *c;
    } else {
      // The first % takes first and later ones take second.
      text += std::to_string(used++ == 0 ? first : second);
    }
  }
  return text;
}

std::string ShownNumber(double value, int digits) {
  if (std::isnan(value)) return "not a number";
  if (std::isinf(value)) return value > 0 ? "infinite" : "minus infinite";
  char text[64];
  if (std::fabs(value) >= 1e15) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
  }
  // The tolerance is relative, and the fewest decimals within it win: 1234.5678 with 4 digits
  // allows about 0.12, so "1235" fails and "1234.6" is kept.
  const double tolerance = std::fabs(value) * std::pow(10.0, -digits);
  for (int decimals = 0; decimals < 12; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::fabs(std::strtod(text, nullptr) - value) <= tolerance) break;
  }
  return text;
}

std::string FirstFieldFault::RangeText(const FieldName& field, double value, double low, double high, int digits) {
  return field.Text() + " is " + ShownNumber(value, digits) + "; it must lie between " + ShownNumber(low) + " and " +
         ShownNumber(high);
}

}  // namespace core
