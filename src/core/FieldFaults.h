#pragma once
// The first field of a record read from an old binary file that the program
// cannot take, told as a user reads it: the field's name, what it holds and
// what it may hold ("BRAK is 1000; it must lie between 0 and 999").
#include <string>

namespace core {

// A field's name in a message: each "%" of the name stands for the next of its
// numbers ("the labour rate of class %, column %").
struct FieldName {
  const char* name;
  int first = 0;
  int second = 0;

  std::string Text() const;
};

// Significant digits of a single-precision value.
inline constexpr int kSingleDigits = 7;

// A number as a message shows it: in decimals, with no more of them than its
// significant digits need; "not a number" and "infinite" for the others.
std::string ShownNumber(double value, int digits = 10);

class FirstFieldFault {
 public:
  // A value with a range: the message gives the value (of its significant
  // digits) and the range.
  void Range(bool good, const FieldName& field, double value, double low, double high, int digits = 10) {
    if (!good && ok()) text_ = RangeText(field, value, low, high, digits);
  }
  // Any other fault: the field's name and what `why()` says of it.
  template <class Why>
  void Check(bool good, const FieldName& field, Why why) {
    if (!good && ok()) text_ = field.Text() + why();
  }
  bool ok() const { return text_.empty(); }
  const std::string& Text() const { return text_; }

 private:
  static std::string RangeText(const FieldName& field, double value, double low, double high, int digits);
  std::string text_;
};

}  // namespace core
