#pragma once
// Steps shared by the handlers that edit the component tree, the estimate
// list and the worksheets: argument counts, reading numbers from the command
// line, and marking the current estimate changed.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {
struct ComponentRecord;
struct EstimateRecord;
}  // namespace core

namespace commands::edit {

// Words after the command word on the current line.
int ArgumentCount();
// Argument slot 2.. of the current line as text (slot 1 is the command word).
std::string_view Argument(int slot);

// True when the line has exactly `count` words after the command word;
// otherwise error 53 ("Not enough arguments.") or 12 ("Too many arguments.").
bool ExactArguments(int count);

// A 16-bit or 32-bit integer, or a real, within [low, high]; false when the
// text does not read or lies outside.
bool ReadShortInt(std::string_view text, int low, int high, int16_t& value);
bool ReadLongInt(std::string_view text, int32_t low, int32_t high, int32_t& value);
bool ReadSingle(std::string_view text, float low, float high, float& value);

// The ID argument of ESTID and ID: at most four characters, DEL shown as a
// blank; four blanks when the line has none. False (error 3) for a longer one.
bool ReadIdArgument(std::string& id);
// The comment argument of ESTCOMMENT and COMMENT: at most 255 characters,
// DEL shown as a blank in the 79 that the comment field shows.
std::string CommentArgument();

// The current estimate and component; none only before the executor has made
// sure an estimate exists.
core::EstimateRecord* Estimate();
core::ComponentRecord* Current();

// An input changed: recalculate, and unsaved changes.
void MarkInputChanged();
// Only a text changed: unsaved changes.
void MarkTextChanged();

}  // namespace commands::edit
