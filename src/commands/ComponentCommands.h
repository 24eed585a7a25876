#pragma once
// The commands that move through the component tree of the current estimate
// and change its shape or the current component's texts:
//   COMPONENT name|.x    select a component, or create a sibling of the current one
//   SUBCOMPONENT name|.x select a component, or create a child of the current one
//   GOTO name|.x         select a component
//   COPY name            copy another component's settings onto the current one
//   DELETE name          delete a component with its subtree (asks first when it has children)
//   MOVE name            hang a subtree under the current component
//   RENAME name          rename the current component
//   ID [id]              the current component's ID
//   COMMENT [text]       the current component's comment (alone: asks to clear it)
// The navigation words ".c", ".d", ".u", ".n", ".p" and ".t" stand for the
// current component, its first child, parent, next and previous sibling, and
// the top component.
#include <string_view>

namespace core {
struct ComponentRecord;
}

namespace commands {

void ComponentCommand();
void SubcomponentCommand();
void GotoCommand();
void CopyCommand();
void DeleteCommand();
void MoveCommand();
void RenameCommand();
void IdCommand();
void CommentCommand();

// Exactly two characters: "." and one of c, d, u, n, p, t (either case).
bool IsNavigationWord(std::string_view word);
// Makes the word's target current; error 38 when it has none.
void NavigateComponent(std::string_view word);

// A component that has (or gets) subcomponents takes its size from them: its
// own size inputs go back to their defaults.
void ClearOwnSizing(core::ComponentRecord* component);
// Copies every setting of the source onto the current component, keeping the
// current component's name, ID, comment, level, links and SCED settings.
void CopyComponentSettings(core::ComponentRecord* source);
// Levels from the top component (1) down, each its parent's plus one.
void RenumberLevels();

}  // namespace commands
