#pragma once
// Parts of a component record that the passes of a calculation only read
// (its texts and its driver settings) are held out of the record and shared
// by its copies until one of them changes: a Monte Carlo worker's copy of a
// large tree then holds a few hundred bytes per component instead of two
// kilobytes, and every walk of a pass reads fewer cache lines per record.
//
// Both behave as values: copying a record copies them, changing one copy
// leaves the others as they were. Reading goes through the const accessors;
// a change goes through Edit (or assigning a whole text), which first takes a
// copy of its own while other records share the value. A holder with nothing
// written reads the default value and holds no memory.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/BoundedText.h"

namespace core {

template <class T>
class SharedValue {
 public:
  const T& operator*() const { return value_ != nullptr ? *value_ : Default(); }
  const T* operator->() const { return &**this; }

  // True when a change would first copy the value: other holders share it,
  // or this one holds the default.
  bool Shared() const { return value_ == nullptr || value_.use_count() > 1; }

  // This holder's own value, to change.
  T& Edit() {
    if (value_ == nullptr) {
      value_ = std::make_shared<T>();
    } else if (value_.use_count() > 1) {
      value_ = std::make_shared<T>(*value_);
    }
    return *value_;
  }

 private:
  static const T& Default() {
    static const T value{};
    return value;
  }
  std::shared_ptr<T> value_;
};

// A text of at most N characters, as BoundedText keeps it, shared by copies.
// An empty text holds no memory.
template <std::size_t N>
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
  SharedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  // Stores the first N characters of the text.
  void assign(std::string_view text) {
    if (text.empty()) {
      text_.reset();
    } else {
      text_ = std::make_shared<const BoundedText<N>>(text);
    }
  }
  void clear() { text_.reset(); }

  static constexpr std::size_t capacity() { return N; }
  std::size_t size() const { return text_ != nullptr ? text_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return text_ != nullptr ? text_->view() : std::string_view{}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit on purpose

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::shared_ptr<const BoundedText<N>> text_;
};

}  // namespace core
